#pragma once

#include <QString>

// The prompt text of a script: the spoken words of the right column, with one
// bracketed line in place of each event tag. The conversion itself shows
// nothing; it says which box the caller owes the operator.
struct PromptText {
    enum class Problem { None, NotXml, XmlError };

    QString text;
    Problem problem = Problem::None;
    // For XmlError: what the parser said, where, and in which element.
    QString errormessage;
    int errorline = 0;
    QString errornode;
};

// Converts script XML into prompt text. Never throws.
PromptText converttoprompttext(const QString &acktext);
