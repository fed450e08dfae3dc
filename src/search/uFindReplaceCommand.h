#pragma once

// "tessary --search-in-files JOBFILE": runs a search job without any window.

#include <QString>
#include <cstdio>

// Reads the job description, runs it on the calling thread and prints every result line, then
// the totals, to out. Returns 0 when the job ran and did all it was asked; 1 when it ran but
// something could not be done (a listed folder that does not exist, a file that could not be
// read or written back), with one line on err for each; 2 with a one-line message on err when the
// job file cannot be read, is not a job description (no [main] section) or has an invalid mask.
int RunSearchJobFile(const QString& jobFile, std::FILE* out, std::FILE* err);
