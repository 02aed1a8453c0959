#pragma once

#include "search/SearchTypes.h"

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line: "-s" with criterion digits, -p:"profile", then quoted folders or one
// bare folder. The shell has split the line into arguments already; CommandLineText joins them back
// into the one line the grammar is written for, so a desktop entry's "%F" works as well as a typed line.
namespace CommandLine {

// The arguments (the program not among them) as one line: a folder argument in double quotes,
// "-p:name" as -p:"name", options as they are. Options of the toolkit ("--...") are not the program's.
QString CommandLineText(const QStringList& arguments);

struct Request {
    bool StartsSearch = false;              // false: an empty line, "-TLMODUS" or "-RESTART"
    std::optional<SearchCriteria> Criteria;  // "-s" digits followed by a blank
    std::optional<QString> Profile;         // the name inside -p:"..."
    QStringList Folders;                    // as written, in order
};

Request Parse(const QString& line);

// A profile name names a file in the result folder and nothing else: no separator, no "..", no
// character a file name cannot hold on the systems profiles travel to.
bool IsValidProfileName(const QString& name);

}  // namespace CommandLine
