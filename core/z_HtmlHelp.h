#pragma once

#include <QString>
#include <functional>

// The help: HTML topic pages shipped in a folder per help language (German, and English for every
// other interface language), shown in the program's own help window. HelpFilePath names the folder
// of the interface language: start-up sets it to the German folder, Init_Sprache to the English one.
namespace z_HtmlHelp {

// Help folders relative to the program folder (see ShippedFilePath).
inline constexpr char GermanHelp[] = "help/de";
inline constexpr char EnglishHelp[] = "help/en";

// Shows a topic page of a help folder; InstallCoreUi sets the program's help window. Without a viewer
// (a program without windows) no help is shown. An empty function removes it.
using HelpViewer = std::function<void(const QString& helpFolder, const QString& topic)>;
void SetHelpViewer(HelpViewer viewer);

// Shows the topic page ("index.htm", "sourcefolder.htm", ...) of HelpFilePath, after telling the user
// when the help is missing.
void ZeigeHelpTopic(const QString& topic);
void ShowHelpTopic(const QString& topic);

// True when the help folder HelpFilePath is missing, after message 1124 naming it.
bool CHMisMissing();
// True when no viewer for the help is set.
bool IE3isMissing();

}  // namespace z_HtmlHelp
