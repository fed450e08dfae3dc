#pragma once

// Printing and the print preview of the active text page, as scripts reach them; the printing
// commands implement it.
class TPrintOperations
{
public:
    virtual ~TPrintOperations() = default;
    // Prints every page of the active text page on the current printer; false without a text
    // page or when printing failed.
    virtual bool PrintActivePage() = 0;
    // Opens the print preview of the active text page; nothing without one.
    virtual void PreviewActivePage() = 0;
};
