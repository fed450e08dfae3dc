/*
 * Turns a fold rule set and a document's bytes into per-line fold levels. TCompiled flattens the
 * rules into contexts of tokens indexed by their first byte. ScanFrom walks the text byte by byte
 * with a TLineState (open-region stack, active skip region, inside-tag flag) and stores that state
 * at the start of each line. Open regions are interned as tree nodes, so a whole stack is one
 * integer and two states compare cheaply. SetRules (or the constructor) must come first. Scan does
 * a full pass, Update rescans from an edited line until a stored start state matches again, and a
 * line limit lets Resume finish a long scan later.
 */
#include "documents/uFoldScanner.h"
#include "documents/uWordBytes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <utility>

namespace
{

// Deeper nesting is not counted: the level number has to fit the editor's level mask.
constexpr int cMaxDepth = cFoldLevelNumberMask - cFoldLevelBase;

constexpr unsigned char Lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Texts that ignore case are stored lower-cased, so matching only has to lower the document's
// bytes.
QByteArray Key(const QByteArray& text, bool caseSensitive)
{
    return caseSensitive ? text : text.toLower();
}

// When caseSensitive is false, the key must already be lower case. Only ASCII letters are folded,
// so the key "begin" matches "BeGin".
bool MatchesAt(const char* data, qsizetype size, qsizetype pos, const QByteArray& key,
               bool caseSensitive)
{
    // A key that would run past the end never matches, so callers need not check the remaining
    // length.
    if (size - pos < key.size())
        return false;
    if (caseSensitive)
        return std::memcmp(data + pos, key.constData(), size_t(key.size())) == 0;
    for (qsizetype i = 0; i < key.size(); ++i)
        if (Lower(uchar(data[pos + i])) != uchar(key[i]))
            return false;
    return true;
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// Offset of a line (lines end at LF, CR LF or a lone CR); -1 when the text has fewer lines.
qsizetype LineStartOffset(QByteArrayView text, int line)
{
    qsizetype pos = 0;
    for (int current = 0; current < line; ++current) {
        while (pos < text.size() && !IsLineBreak(text[pos]))
            ++pos;
        // A last line without a line break ends the text, so asking for the line after it gives
        // -1. A text that ends in a break has an empty last line that starts at text.size().
        if (pos >= text.size())
            return -1;
        pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    }
    return pos;
}

} // namespace

// The rules flattened for the scanner: every rule set becomes a context (an embedded rule set
// used by two regions becomes two, each knowing the region that ends it) with its texts indexed
// by their first byte.
struct TFoldScanner::TCompiled {
    // tkOwnerClose is the close text of the region that owns an embedded context. It is tried
    // inside that context so the embedded language can end.
    struct TToken {
        enum TKind { tkSkip, tkOpen, tkClose, tkOwnerClose, tkInert };
        QByteArray Text; // lower case when not case-sensitive
        TKind Kind;
        int Index; // skip region or fold region
        bool CaseSensitive;
        bool BoundaryBefore;
        bool BoundaryAfter;
        int TagEffect; // 1: ends inside a tag, -1: ends outside one, 0: leaves it as it was
    };
    struct TRegion {
        QByteArray Close; // lower case when not case-sensitive
        bool CaseSensitive;
        TFoldRegion::TKind Kind;
        int Inner; // the context inside the region; -1: the one it was opened in
    };
    struct TSkip {
        QByteArray Close;
        bool CaseSensitive;
        TSkipRegion::TKind Kind;
        char Escape;
        bool InTagOnly;
        int Region; // the fold region opened and closed with it (a block comment); -1: none
    };
    struct TContext {
        std::vector<TToken> Tokens;
        // Tokens starting with byte b: Order[First[b]] .. Order[First[b + 1] - 1], longest first.
        std::array<std::uint32_t, 257> First{};
        std::vector<std::uint16_t> Order;
        // The fold region whose sub-rules this context holds; -1 for the top context.
        int Owner = -1;
        bool Markup = false;
        bool WordStartsOnly = true; // no text starts inside a word: the rest of a word is skipped
    };

    std::vector<TRegion> Regions;
    std::vector<TSkip> Skips;
    std::vector<TContext> Contexts;

    int Compile(const TFoldRuleSet& rules, int owner);
    void AddToken(TContext& context, const QByteArray& text, TToken::TKind kind, int index,
                  bool caseSensitive, bool wholeWord);
    static void Index(TContext& context);
};

void TFoldScanner::TCompiled::AddToken(TContext& context, const QByteArray& text,
                                       TToken::TKind kind, int index, bool caseSensitive,
                                       bool wholeWord)
{
    // Empty texts are never tokens.
    if (text.isEmpty())
        return;
    const QByteArray key = Key(text, caseSensitive);
    // A close text already present as a close in this context is added once. The scanner ends
    // regions by comparing close texts, so one token serves every region that shares it.
    if (kind == TToken::tkClose)
        for (const TToken& token : context.Tokens)
            if (token.Kind == TToken::tkClose && token.Text == key)
                return;
    // TagEffect follows the last '<' or '>' in the text: "</div>" ends outside a tag (-1) and
    // "<div" ends inside one (1).
    int tagEffect = 0;
    for (char c : key)
        tagEffect = c == '<' ? 1 : c == '>' ? -1 : tagEffect;
    // A boundary is checked only for a whole-word text whose end byte is a word byte. "<p" gets a
    // boundary after it; "</p>" gets none.
    context.Tokens.push_back({key, kind, index, caseSensitive,
                              wholeWord && IsWordByte(uchar(key.front())),
                              wholeWord && IsWordByte(uchar(key.back())), tagEffect});
}

void TFoldScanner::TCompiled::Index(TContext& context)
{
    // Each token is entered under its first byte. A token that ignores case and starts with a-z is
    // also entered under the upper-case byte, because document bytes are looked up as they are.
    std::vector<std::pair<unsigned char, std::uint16_t>> entries;
    for (size_t i = 0; i < context.Tokens.size(); ++i) {
        const TToken& token = context.Tokens[i];
        const auto first = uchar(token.Text.front());
        entries.emplace_back(first, std::uint16_t(i));
        if (!token.CaseSensitive && first >= 'a' && first <= 'z')
            entries.emplace_back(uchar(first - ('a' - 'A')), std::uint16_t(i));
        // If a text starting with a word byte can match inside a word, the scanner must try every
        // byte rather than jump over whole words.
        if (IsWordByte(first) && !token.BoundaryBefore)
            context.WordStartsOnly = false;
    }
    // Stable: of two texts of one length the one added first wins (a region's own end before
    // anything else, skip regions before fold regions).
    std::stable_sort(entries.begin(), entries.end(), [&context](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return context.Tokens[a.second].Text.size() > context.Tokens[b.second].Text.size();
    });
    // First[b] is the first entry whose byte is at least b, and First[256] is the entry count, so
    // First[b + 1] ends the range for every byte. For example, bytes 'a', 'a', 'c' give First['a']
    // = 0, First['b'] = 2, First['c'] = 2 and First['d'] = 3.
    size_t next = 0;
    for (int b = 0; b <= 256; ++b) {
        while (next < entries.size() && entries[next].first < b)
            ++next;
        context.First[size_t(b)] = std::uint32_t(next);
    }
    for (const auto& entry : entries)
        context.Order.push_back(entry.second);
}

// The context's slot is reserved before its sub-rules compile, so its index stays fixed. The
// context is built in a local and moved in at the end, because nested Compile calls can reallocate
// Contexts.
int TFoldScanner::TCompiled::Compile(const TFoldRuleSet& rules, int owner)
{
    using T = TToken;
    const int index = int(Contexts.size());
    Contexts.emplace_back(); // reserved: the sub-rules below add their own contexts
    TContext context;
    context.Owner = owner;
    context.Markup = rules.Markup;
    const bool cs = rules.CaseSensitive;
    // The owner's close is added first, so with the stable sort it wins ties against any other
    // text of the same first byte and length.
    if (owner >= 0)
        AddToken(context, Regions[size_t(owner)].Close, T::tkOwnerClose, owner,
                 Regions[size_t(owner)].CaseSensitive, false);

    const int firstSkip = int(Skips.size());
    for (const TSkipRegion& skip : rules.SkipRegions) {
        // Skip opens always count as whole words. They are added before the fold regions so that
        // they win ties.
        AddToken(context, skip.Open, T::tkSkip, int(Skips.size()), cs, true);
        Skips.push_back(
            {Key(skip.Close, cs), cs, skip.Kind, skip.Escape, skip.InTagOnly, /*Region=*/-1});
    }
    for (const TFoldRegion& region : rules.Regions) {
        const int id = int(Regions.size());
        // Inner starts at -1 (the enclosing context) and is set below once the sub-rules have
        // compiled.
        Regions.push_back({Key(region.Close, cs), cs, region.Kind, -1});
        // A region that opens like a skip region (a block comment) is opened and closed by it.
        int linked = -1;
        // The last skip region with an equal open text is the one linked. Only one fold region can
        // link to a given skip; a second region with that open text gets an ordinary open token.
        for (int s = 0; s < rules.SkipRegions.size(); ++s)
            if (Key(rules.SkipRegions[s].Open, cs) == Key(region.Open, cs))
                linked = firstSkip + s;
        if (linked >= 0 && Skips[size_t(linked)].Region < 0)
            Skips[size_t(linked)].Region = id;
        else
            AddToken(context, region.Open, T::tkOpen, id, cs, region.WholeWord);
        AddToken(context, region.Close, T::tkClose, id, cs, region.WholeWord);
        // The nested call appends its own contexts and takes id, this region's index, as its
        // owner.
        if (region.SubRules)
            Regions[size_t(id)].Inner = Compile(*region.SubRules, id);
    }
    for (const QByteArray& word : rules.InertWords)
        AddToken(context, word, T::tkInert, -1, cs, true);
    Index(context);
    Contexts[size_t(index)] = std::move(context);
    return index;
}

TFoldScanner::TFoldScanner(std::shared_ptr<const TFoldRuleSet> rules)
{
    SetRules(std::move(rules));
}

TFoldScanner::~TFoldScanner() = default;

void TFoldScanner::SetRules(std::shared_ptr<const TFoldRuleSet> rules)
{
    m_rules = std::move(rules);
    auto compiled = std::make_unique<TCompiled>();
    // Null rules compile an empty set, so scanning still runs and gives base levels only.
    compiled->Compile(m_rules ? *m_rules : TFoldRuleSet{}, -1);
    m_compiled = std::move(compiled);
    // Node 0 is the empty stack: no region, no parent, depth 0, context 0. Nodes, ids, stored
    // states and levels all refer to the old compile, so they are dropped.
    m_nodes.assign(1, TNode{-1, -1, 0, 0});
    m_nodeIds.clear();
    m_starts.clear();
    m_levels.clear();
    m_resumeLine = -1;
}

bool TFoldScanner::HasRules() const
{
    return m_rules != nullptr;
}

int TFoldScanner::Level(int line) const
{
    // A line not yet scanned reads as the base level with no header flag.
    return line >= 0 && line < LineCount() ? m_levels[size_t(line)] : cFoldLevelBase;
}

TFoldLineRange TFoldScanner::Scan(QByteArrayView text)
{
    m_resumeLine = -1;
    m_nodes.assign(1, TNode{-1, -1, 0, 0});
    m_nodeIds.clear();
    m_starts.assign(1, TLineState{});
    m_levels.assign(1, cFoldLevelBase);
    return ScanFrom(text, 0, 0, INT_MAX);
}

TFoldLineRange TFoldScanner::Update(QByteArrayView text, int line, int linesAdded,
                                    qsizetype lineStart)
{
    // An edit line outside the scanned lines falls back to a full scan.
    if (line < 0 || line >= LineCount())
        return Scan(text);
    // A negative lineStart means the offset is unknown, so it is counted from the start of the
    // text.
    if (lineStart < 0)
        lineStart = LineStartOffset(text, line);
    if (lineStart < 0 || lineStart > text.size())
        return Scan(text);
    // The rescan's start line reuses the given offset. A line past the end of the text gives an
    // empty view.
    const auto textFrom = [&](int from) {
        const qsizetype start = from == line ? lineStart : LineStartOffset(text, from);
        return start < 0 ? text.last(0) : text.sliced(start);
    };
    return Update(textFrom, line, linesAdded, INT_MAX);
}

TFoldLineRange TFoldScanner::Update(const TTextFromLine& textFrom, int line, int linesAdded,
                                    int lineLimit)
{
    if (line < 0 || line >= LineCount())
        return Scan(textFrom(0));
    // Line numbers after the edit move by linesAdded; the edited lines get states that match
    // nothing, so the scan cannot stop inside the edit.
    const auto after = m_starts.begin() + line + 1;
    if (linesAdded > 0) {
        // Added lines get the state {-1, -1, false}. Real stacks are node ids of 0 or more, so no
        // real state equals it and the stop test cannot fire on those lines.
        m_starts.insert(after, size_t(linesAdded), TLineState{-1, -1, false});
        m_levels.insert(m_levels.begin() + line + 1, size_t(linesAdded), cFoldLevelBase);
    } else if (linesAdded < 0) {
        // Removal is limited to the lines that exist after the edit line.
        const auto removed = std::min<qsizetype>(-qsizetype(linesAdded), LineCount() - line - 1);
        m_starts.erase(after, after + removed);
        m_levels.erase(m_levels.begin() + line + 1, m_levels.begin() + line + 1 + removed);
    }
    int from = line;
    // Lines up to keepAfter are always rescanned: the edit line plus any lines it added.
    int keepAfter = line + std::max(linesAdded, 0);
    // An earlier scan cut off by its line limit left lines unscanned. The new scan starts at the
    // earlier of the two points and runs at least as far as the old scan had to.
    if (m_resumeLine >= 0) {
        // A line removed by the edit moves to the edit's own line.
        const auto shift = [line, linesAdded](int at) {
            return at > line ? std::max(line, at + linesAdded) : at;
        };
        from = std::min(line, shift(m_resumeLine));
        keepAfter = std::max(keepAfter, shift(m_resumeKeepAfter));
        m_resumeLine = -1;
    }
    return ScanFrom(textFrom(from), from, 0, keepAfter, lineLimit);
}

TFoldLineRange TFoldScanner::Resume(const TTextFromLine& textFrom, int lineLimit)
{
    if (m_resumeLine < 0)
        return {};
    // The resume point is cleared before the scan; ScanFrom sets it again if it hits the limit
    // once more.
    const int from = std::exchange(m_resumeLine, -1);
    return ScanFrom(textFrom(from), from, 0, m_resumeKeepAfter, lineLimit);
}

// Interns the pair (parent stack, region) as one node, so equal stacks always get equal ids. At
// cMaxDepth the region is not pushed and the stack is returned unchanged.
int TFoldScanner::Push(int stack, int region)
{
    if (Depth(stack) >= cMaxDepth)
        return stack;
    const std::uint64_t key = (std::uint64_t(std::uint32_t(stack)) << 32) | std::uint32_t(region);
    const auto [it, inserted] = m_nodeIds.try_emplace(key, int(m_nodes.size()));
    if (inserted) {
        const int inner = m_compiled->Regions[size_t(region)].Inner;
        // The new node's context is the region's own embedded context, or else the context of the
        // stack it opens in.
        m_nodes.push_back({region, stack, Depth(stack) + 1, inner >= 0 ? inner : Context(stack)});
    }
    return it->second;
}

// Walks outward from the innermost open region and returns the parent of the node this close ends.
// If no region matches, the stack is returned unchanged.
int TFoldScanner::Close(int stack, int token) const
{
    using T = TCompiled::TToken;
    const TCompiled::TContext& context = m_compiled->Contexts[size_t(Context(stack))];
    const T& close = context.Tokens[size_t(token)];
    // The end of an embedded language ends everything still open inside it.
    for (int n = stack; n > 0; n = m_nodes[size_t(n)].Parent) {
        const TNode& node = m_nodes[size_t(n)];
        // The owner's close pops every region still open inside the embedded language, together
        // with the owner itself.
        if (close.Kind == T::tkOwnerClose) {
            if (node.Region == context.Owner)
                return node.Parent;
            continue;
        }
        const TCompiled::TRegion& region = m_compiled->Regions[size_t(node.Region)];
        // A plain close ends the innermost open region with the same close text.
        if (region.Close == close.Text)
            return node.Parent;
        // The search stops at an open bracket or at the embedded language's owner. A close text
        // inside "{ }" cannot end a region outside the braces.
        if (region.Kind == TFoldRegion::frChar || node.Region == context.Owner)
            break;
    }
    return stack;
}

TFoldLineRange TFoldScanner::ScanFrom(QByteArrayView text, int line, qsizetype pos, int keepAfter,
                                      int lineLimit)
{
    using T = TCompiled::TToken;
    const TCompiled& c = *m_compiled;
    const char* data = text.data();
    const qsizetype size = text.size();
    const int first = line;
    TLineState state = m_starts[size_t(line)];
    for (;;) {
        // Past keepAfter, a line whose stored start state equals the current state means that
        // everything after it is unchanged. The scan stops, having redone lines first up to but
        // not including line.
        if (line > keepAfter && line < LineCount() && m_starts[size_t(line)] == state)
            return {first, line};
        // The stored state of the stop line is the exact one, so Resume must not stop on it.
        if (line >= lineLimit && line > first && line < LineCount()) {
            m_starts[size_t(line)] = state;
            m_resumeLine = line;
            m_resumeKeepAfter = std::max(keepAfter, line);
            return {first, line};
        }
        // Beyond the known lines, the arrays grow by one line at a time.
        if (line >= LineCount()) {
            m_starts.push_back(state);
            m_levels.push_back(cFoldLevelBase);
        } else {
            m_starts[size_t(line)] = state;
        }
        // minDepth is the shallowest depth reached on the line. A line like "} else {" starting at
        // depth 1 gets the level of depth 0 plus a header flag.
        int minDepth = Depth(state.Stack);
        while (pos < size && !IsLineBreak(data[pos])) {
            const auto ch = uchar(data[pos]);
            if (state.Skip >= 0) {
                const TCompiled::TSkip& skip = c.Skips[size_t(state.Skip)];
                // An escape takes the next byte too, unless that byte is a line break. So \" does
                // not close a string, and a trailing backslash does not eat the break.
                if (skip.Escape && ch == uchar(skip.Escape)) {
                    ++pos;
                    if (pos < size && !IsLineBreak(data[pos]))
                        ++pos;
                } else if (!skip.Close.isEmpty() &&
                           MatchesAt(data, size, pos, skip.Close, skip.CaseSensitive)) {
                    pos += skip.Close.size();
                    state.Skip = -1;
                    // A skip linked to a fold region (a block comment) also pops that region, but
                    // only if it is still the innermost one.
                    if (skip.Region >= 0 && m_nodes[size_t(state.Stack)].Region == skip.Region)
                        state.Stack = m_nodes[size_t(state.Stack)].Parent;
                    minDepth = std::min(minDepth, Depth(state.Stack));
                } else {
                    ++pos;
                }
                continue;
            }
            const TCompiled::TContext& context = c.Contexts[size_t(Context(state.Stack))];
            bool matched = false;
            // Only tokens starting with this byte are tried, longest first. The first one that
            // matches, including its word boundaries, wins.
            for (auto k = context.First[ch]; k < context.First[ch + 1u] && !matched; ++k) {
                const int index = context.Order[k];
                const T& token = context.Tokens[size_t(index)];
                const qsizetype end = pos + token.Text.size();
                if (!MatchesAt(data, size, pos, token.Text, token.CaseSensitive) ||
                    (token.BoundaryBefore && pos > 0 && IsWordByte(uchar(data[pos - 1]))) ||
                    (token.BoundaryAfter && end < size && IsWordByte(uchar(data[end]))))
                    continue;
                // Attribute quotes start a skip only inside a tag.
                if (token.Kind == T::tkSkip && c.Skips[size_t(token.Index)].InTagOnly &&
                    !state.InTag)
                    continue;
                matched = true;
                pos = end;
                if (token.TagEffect != 0 && token.Kind != T::tkSkip) // a comment is no tag
                    state.InTag = token.TagEffect > 0;
                switch (token.Kind) {
                case T::tkSkip:
                    state.Skip = std::int16_t(token.Index);
                    if (c.Skips[size_t(token.Index)].Region >= 0)
                        state.Stack = Push(state.Stack, c.Skips[size_t(token.Index)].Region);
                    break;
                case T::tkOpen:
                    state.Stack = Push(state.Stack, token.Index);
                    break;
                case T::tkClose:
                case T::tkOwnerClose:
                    state.Stack = Close(state.Stack, index);
                    minDepth = std::min(minDepth, Depth(state.Stack));
                    break;
                case T::tkInert:
                    break;
                }
            }
            if (matched)
                continue;
            // In markup, bytes that no token claims still update the tag state.
            if (context.Markup && (ch == '<' || ch == '>'))
                state.InTag = ch == '<';
            ++pos;
            // When no text can start inside a word, the rest of an unmatched word is jumped over.
            if (context.WordStartsOnly && IsWordByte(ch))
                while (pos < size && IsWordByte(uchar(data[pos])))
                    ++pos;
        }
        // At the end of a line, a line-ending skip (or one with no close text) ends and pops its
        // linked region. String and block skips carry into the next line through the stored state.
        if (state.Skip >= 0) {
            const TCompiled::TSkip& skip = c.Skips[size_t(state.Skip)];
            if (skip.Kind == TSkipRegion::skLineEnding || skip.Close.isEmpty()) {
                state.Skip = -1;
                if (skip.Region >= 0 && m_nodes[size_t(state.Stack)].Region == skip.Region)
                    state.Stack = m_nodes[size_t(state.Stack)].Parent;
            }
        }
        const int endDepth = Depth(state.Stack);
        minDepth = std::min(minDepth, endDepth);
        // The level is the base plus the line's shallowest depth, with the header flag when the
        // line ends deeper. For example, "{" at depth 0 gives minDepth 0 and endDepth 1, so the
        // level is the base with the header flag.
        int level = cFoldLevelBase + minDepth;
        if (endDepth > minDepth)
            level |= cFoldLevelHeaderFlag;
        m_levels[size_t(line)] = level;
        // A text without a final line break ends here, and its last line is counted.
        if (pos >= size)
            break;
        // CR LF is taken as one break, as in LineStartOffset.
        pos += data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n' ? 2 : 1;
        ++line;
    }
    // Having reached the end of the text, lines stored beyond the last scanned one (left from
    // before a deletion) are trimmed away.
    m_starts.resize(size_t(line) + 1);
    m_levels.resize(size_t(line) + 1);
    return {first, line + 1};
}
