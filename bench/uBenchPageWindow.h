#pragma once

// A page window that shows nothing, for benchmarks that drive a page without the main window.

#include "documents/uPageCustom.h"

struct TBenchPageWindow : TPageWindow {
    void SetWindowCaption(const QString&) override {}
    void ShowWindow() override {}
    void ShowWindowMaximized() override {}
    bool CloseWindow() override { return false; }
    void SetStatusNote(const QString&) override {}
};
