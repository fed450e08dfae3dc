/*
 * Test doubles for the editor and console-view property interfaces. Every getter returns a public
 * field and every setter overwrites it without any check. A test can seed a control's state, let
 * an option group read or apply it, and then inspect the fields directly. The editor keeps its
 * flags in a map, so a flag that was never set reads as false. Several colours start as distinct
 * RGB values, so a test can tell which field a group copied where.
 */
#pragma once

// Stand-ins for the source editor control and the console output view: plain fields behind the
// property interfaces the option groups talk to.

#include "platform/uEditorProperties.h"

#include <QMap>

class TFakeEditor : public TEditorProperties
{
public:
    // Holds only the flags a setter has touched; Flag reports false for every other flag.
    QMap<TEditorFlag, bool> Flags;
    // Name, size, four flags, colour and a final integer, in the order TFontSpec literals use
    // throughout.
    TFontSpec TextFont{
        QStringLiteral("Fake Mono"), 11, false, false, false, false, clWindowText, 1};
    TColor Background = RGBColor(250, 250, 240);
    // ActiveLine and the fold, collapsed-line and gutter colours all start as clNone. Any colour a
    // group applies to them shows as a change.
    TColor ActiveLine = clNone;
    int Caret = 1;
    int Tab = 4;
    TColor SelFore = RGBColor(1, 2, 3);
    TColor SelBack = RGBColor(4, 5, 6);
    TColor EdgeColor = RGBColor(7, 8, 9);
    int Edge = 100;
    TColor FoldBack = clNone;
    TColor FoldLines = clNone;
    TColor Collapsed = clNone;
    TFontSpec GutterFontSpec{QStringLiteral("Fake Sans"), 8, false, false, false, false, clGray, 1};
    TColor Gutter = clNone;
    int Border = 1;

    // value() with a default reads an unset flag as false without inserting it into the map.
    bool Flag(TEditorFlag flag) const override { return Flags.value(flag, false); }
    void SetFlag(TEditorFlag flag, bool on) override { Flags[flag] = on; }
    TFontSpec Font() const override { return TextFont; }
    void SetFont(const TFontSpec& font) override { TextFont = font; }
    TColor Color() const override { return Background; }
    void SetColor(TColor color) override { Background = color; }
    TColor ActiveLineColor() const override { return ActiveLine; }
    void SetActiveLineColor(TColor color) override { ActiveLine = color; }
    int InsertCaret() const override { return Caret; }
    void SetInsertCaret(int style) override { Caret = style; }
    int TabWidth() const override { return Tab; }
    void SetTabWidth(int columns) override { Tab = columns; }
    TColor SelectedForeground() const override { return SelFore; }
    void SetSelectedForeground(TColor color) override { SelFore = color; }
    TColor SelectedBackground() const override { return SelBack; }
    void SetSelectedBackground(TColor color) override { SelBack = color; }
    TColor RightEdgeColor() const override { return EdgeColor; }
    void SetRightEdgeColor(TColor color) override { EdgeColor = color; }
    int RightEdge() const override { return Edge; }
    void SetRightEdge(int column) override { Edge = column; }
    TColor FoldBarBackground() const override { return FoldBack; }
    void SetFoldBarBackground(TColor color) override { FoldBack = color; }
    TColor FoldBarLines() const override { return FoldLines; }
    void SetFoldBarLines(TColor color) override { FoldLines = color; }
    TColor CollapsedLineColor() const override { return Collapsed; }
    void SetCollapsedLineColor(TColor color) override { Collapsed = color; }
    TFontSpec GutterFont() const override { return GutterFontSpec; }
    void SetGutterFont(const TFontSpec& font) override { GutterFontSpec = font; }
    TColor GutterColor() const override { return Gutter; }
    void SetGutterColor(TColor color) override { Gutter = color; }
    int GutterBorderStyle() const override { return Border; }
    void SetGutterBorderStyle(int style) override { Border = style; }
};

class TFakeConsoleView : public TConsoleViewProperties
{
public:
    // The console view's font and background are likewise plain fields.
    TFontSpec ViewFont{QStringLiteral("Fake Console"), 9, false, false, false, false, clWhite, 1};
    TColor Background = clNavy;

    TFontSpec Font() const override { return ViewFont; }
    void SetFont(const TFontSpec& font) override { ViewFont = font; }
    TColor Color() const override { return Background; }
    void SetColor(TColor color) override { Background = color; }
};
