#pragma once

// Our own fold scanner: turns a document's UTF-8 text and a scheme's folding rules into the
// editor control's fold levels, one per line.
//
// A line's level is the base level plus the number of regions open at its lowest point (so a line
// such as "} else {" is at the outer level and heads the new region); the header flag marks a line
// that opens a region still open at its end. A close text that no open region expects is ignored,
// so the level never goes below the base. A close may end word regions left open inside its own
// (an unclosed <p> inside a </div>, an "if" without "end if"), but never a bracket region.
//
// The state at the start of every line is kept, so an edit is rescanned from its line onward and
// the scan stops at the first line after the edit whose start state is what it was before.
//
// A rescan may also be told to stop at a line (the end of what is shown): the lines before the
// stop are then exact and the scan resumes from there later (Resume), so an unbalanced brace in a
// huge document costs the lines on screen now and the rest while the program is idle.

#include "documents/uFoldRules.h"

#include <QByteArray>
#include <QByteArrayView>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

inline constexpr int cFoldLevelBase = 0x400;
inline constexpr int cFoldLevelHeaderFlag = 0x2000;
inline constexpr int cFoldLevelNumberMask = 0x0FFF;

// Lines [First, End) whose levels may have changed.
struct TFoldLineRange {
    int First = 0;
    int End = 0;

    bool operator==(const TFoldLineRange& other) const = default;
};

class TFoldScanner
{
public:
    // Without rules every line is at the base level.
    explicit TFoldScanner(std::shared_ptr<const TFoldRuleSet> rules = nullptr);
    ~TFoldScanner();
    TFoldScanner(const TFoldScanner&) = delete;
    TFoldScanner& operator=(const TFoldScanner&) = delete;

    // Forgets every line; call Scan afterwards.
    void SetRules(std::shared_ptr<const TFoldRuleSet> rules);
    bool HasRules() const;

    // Scans the whole text.
    TFoldLineRange Scan(QByteArrayView text);
    // After an edit: text is the whole new document, the lines before `line` are unchanged and
    // the edit added linesAdded lines (negative when it removed some). lineStart is the byte
    // offset of `line` in text, or -1 to have it counted. A line beyond the last one scanned, or
    // no earlier scan, scans the whole text.
    TFoldLineRange Update(QByteArrayView text, int line, int linesAdded, qsizetype lineStart = -1);

    // The text from the start of a line (0-based) to the end of the document.
    using TTextFromLine = std::function<QByteArrayView(int line)>;
    // Update without the whole text: the scan reads from the line it starts on. It stops before
    // lineLimit at the latest, leaving the rest to Resume; lines before the stop are exact.
    TFoldLineRange Update(const TTextFromLine& textFrom, int line, int linesAdded, int lineLimit);
    // Goes on with a stopped scan up to lineLimit at most; nothing when none is pending.
    TFoldLineRange Resume(const TTextFromLine& textFrom, int lineLimit);
    // The line a stopped scan goes on from; -1 when every level is exact.
    int PendingLine() const { return m_resumeLine; }

    int LineCount() const { return int(m_levels.size()); }
    // The base level for a line beyond the last one.
    int Level(int line) const;
    const std::vector<int>& Levels() const { return m_levels; }

private:
    struct TCompiled;
    struct TLineState {
        std::int32_t Stack = 0; // node of the open regions; 0: none
        std::int16_t Skip = -1; // the open string or comment; -1: none
        bool InTag = false;     // between "<" and ">" in markup

        bool operator==(const TLineState& other) const = default;
    };

    TFoldLineRange ScanFrom(QByteArrayView text, int line, qsizetype offset, int keepAfter,
                            int lineLimit = INT_MAX);
    int Push(int stack, int region);
    int Close(int stack, int token) const;
    int Depth(int stack) const { return m_nodes[size_t(stack)].Depth; }
    int Context(int stack) const { return m_nodes[size_t(stack)].Context; }

    struct TNode {
        int Region;
        int Parent;
        int Depth;
        int Context; // the rules in force inside this node
    };

    std::shared_ptr<const TFoldRuleSet> m_rules;
    std::unique_ptr<const TCompiled> m_compiled;
    // Stacks of open regions are shared between lines: a node is one region on top of its parent
    // node, and equal stacks are the same node, so comparing line states is comparing numbers.
    std::vector<TNode> m_nodes;
    std::unordered_map<std::uint64_t, int> m_nodeIds; // (parent, region) -> node
    std::vector<TLineState> m_starts;                 // the state at the start of each line
    std::vector<int> m_levels;
    // A stopped scan: lines before m_resumeLine are exact and its start state is; the stored
    // states after m_resumeKeepAfter are a consistent scan of the text from an older state, so
    // the scan may stop at the first of them it reaches in the same state, and at none before.
    int m_resumeLine = -1;
    int m_resumeKeepAfter = -1;
};
