#pragma once

// What the application's menu commands need of a script's document window.
// The document window class inherits it; the Windows menu lists only windows
// that have it.
class DocumentWindow
{
public:
    virtual ~DocumentWindow() = default;

    // Recounts the words and the read time at the current reading speed.
    virtual void countwords() = 0;
    // The same in every open document window: they share the reading speed.
    static void countwordsinall();
};
