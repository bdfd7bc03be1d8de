// Help > Content and F1: the help file in the start directory when there is one, else the HTML
// user manual installed beside the program; when no viewer opens the manual, a message gives its
// address; without either file, the "Not Find Help File!!" message.
#pragma once

#include <QString>
#include <QWidget>

namespace help {

// The manual's first page, "manual/index.html" in the program's folder (build/bin or the
// installed bin); empty when it is not there.
QString ManualPath();

// Opens FVHELP.chm of startDirectory, else the manual, with the desktop's viewer for the file
// type (xdg-open; a browser for the manual). When neither file is there, message 1054 at once and
// false. Otherwise true, and the rest happens while the program goes on: when xdg-open fails on
// both (no browser), message 1055 names the manual's file:// address (1054 without a manual).
bool OpenHelp(const QString& startDirectory, QWidget* parent);

namespace testing {
// Looks for manual/index.html in `folder` instead of the program's folder; empty restores it.
void SetProgramFolder(const QString& folder);
}  // namespace testing

}  // namespace help
