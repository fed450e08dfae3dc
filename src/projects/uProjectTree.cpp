/*
 * Turns a flat list of project paths into a sorted tree. ProjectBaseFolder finds the folder all
 * paths share, and BuildProjectTree cuts it off and splits the rest of each path at "/" into
 * hash-indexed TGrowingNode levels. Finished then converts those levels into TProjectTreeNode
 * values, sorting each level with ShownBefore. Finished moves the grown nodes' strings and
 * children out, so the growing tree is spent afterwards.
 */
#include "projects/uProjectTree.h"

#include <QHash>
#include <algorithm>
#include <memory>

namespace
{
// The tree while it grows: children are found by their text through a hash, so a project of
// many thousands of files builds in linear time.
struct TGrowingNode {
    QString Text;
    QString Path;
    std::vector<std::unique_ptr<TGrowingNode>> Children;
    // Points into Children, which owns the nodes; the pointers stay valid because each node lives
    // on the heap behind its unique_ptr, even when Children reallocates.
    QHash<QString, TGrowingNode*> ByText;

    // Returns the existing child with this text, or appends a new one; a duplicate path therefore
    // yields one entry, and the path stored is the one given first.
    TGrowingNode* Child(const QString& text, const QString& path)
    {
        if (TGrowingNode* found = ByText.value(text))
            return found;
        auto node = std::make_unique<TGrowingNode>();
        node->Text = text;
        node->Path = path;
        TGrowingNode* added = node.get();
        Children.push_back(std::move(node));
        ByText.insert(text, added);
        return added;
    }
};

// Folders sort before files, then names compare ignoring case; a case-sensitive comparison breaks
// ties, so "Readme" and "README" still get a fixed order.
bool ShownBefore(const TProjectTreeNode& a, const TProjectTreeNode& b)
{
    if (a.IsFolder() != b.IsFolder())
        return a.IsFolder();
    const int byName = QString::compare(a.Text, b.Text, Qt::CaseInsensitive);
    return byName != 0 ? byName < 0 : a.Text < b.Text;
}

// Recurses into each node's children before sorting, so every level ends up sorted.
std::vector<TProjectTreeNode> Finished(std::vector<std::unique_ptr<TGrowingNode>>& grown)
{
    std::vector<TProjectTreeNode> nodes;
    nodes.reserve(grown.size());
    for (std::unique_ptr<TGrowingNode>& node : grown)
        nodes.push_back({std::move(node->Text), std::move(node->Path), Finished(node->Children)});
    std::sort(nodes.begin(), nodes.end(), ShownBefore);
    return nodes;
}
} // namespace

QString ProjectBaseFolder(const QStringList& files)
{
    if (files.isEmpty())
        return {};
    const QString& first = files.first();
    // A single file's base folder is its own folder with the trailing "/", or empty when the path
    // has no "/".
    if (files.size() == 1) {
        const qsizetype slash = first.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : first.left(slash + 1);
    }
    qsizetype shortest = first.size();
    for (const QString& file : files)
        shortest = std::min(shortest, file.size());
    // Scans position by position across all paths up to the shortest length, stopping at the first
    // mismatch.
    for (qsizetype i = 0; i < shortest; ++i) {
        for (const QString& file : files) {
            if (file[i] != first[i]) {
                // Example: "/a/src/x.cpp" and "/a/lib/y.cpp" first differ at i = 3, and the last
                // "/" at or before 2 is at 2, giving "/a/".
                const qsizetype slash = first.lastIndexOf(QLatin1Char('/'), i - 1);
                return i == 0 || slash < 0 ? QString() : first.left(slash + 1);
            }
        }
    }
    return {};
}

TProjectTree BuildProjectTree(const QStringList& files)
{
    TProjectTree tree;
    tree.BaseFolder = ProjectBaseFolder(files);
    const qsizetype baseLength = tree.BaseFolder.size();
    TGrowingNode root;
    for (const QString& file : files) {
        TGrowingNode* current = &root;
        // Each path is walked starting just after the base folder.
        qsizetype start = baseLength;
        while (start < file.size()) {
            qsizetype end = file.indexOf(QLatin1Char('/'), start);
            if (end < 0)
                end = file.size();
            // Parts are trimmed and empty ones (from "//" or a trailing "/") are skipped, so names
            // that differ only in surrounding spaces become one entry.
            const QString part = file.mid(start, end - start).trimmed();
            if (!part.isEmpty())
                current = current->Child(part, end == file.size() ? file : file.left(end));
            start = end + 1;
        }
    }
    tree.Roots = Finished(root.Children);
    return tree;
}
