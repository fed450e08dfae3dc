#pragma once

// Drag and drop data that carries files: those open as documents, other data (text) goes where
// it was dropped.

#include <QList>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

inline bool HasLocalFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}
