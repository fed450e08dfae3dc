#pragma once

// The project panel's tree, built from the project's paths: the folder all of them share is the
// base folder, and the rest of each path, split at "/", gives the entries below it.
//
// Base folder: with one file, its folder; with several, the text of the first path before the
// first position where any path differs from it, cut back to its last "/" (inclusive). When no
// position within the shortest path differs (one path is the start of another) the base folder
// is empty and the tree starts at the paths' first parts. Entries compare exactly (letter case
// counts); every level lists the folders (entries with children) first, then the files, each by
// name ignoring case.

#include <QString>
#include <QStringList>
#include <vector>

struct TProjectTreeNode {
    QString Text;
    // The full path the entry stands for: for a file, the project's path exactly as listed.
    QString Path;
    std::vector<TProjectTreeNode> Children;

    bool IsFolder() const { return !Children.empty(); }
};

struct TProjectTree {
    QString BaseFolder;
    std::vector<TProjectTreeNode> Roots;
};

QString ProjectBaseFolder(const QStringList& files);
TProjectTree BuildProjectTree(const QStringList& files);
