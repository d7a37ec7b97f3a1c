#pragma once

#include <QByteArrayView>

// Whether UTF-8 bytes are one XML document written in a plain subset of the
// syntax, which any conforming reader accepts: an optional declaration of
// version 1.0 in UTF-8, an optional bare document type, then one element tree
// of ASCII names, quoted attributes, characters XML allows, the predefined
// entities and character references, with only white space around it. The
// script files the program writes are all plain. False says nothing either
// way: comments, CDATA, other encodings, a byte-order mark and every error
// are left to a full check.
bool isPlainXml(QByteArrayView utf8);
