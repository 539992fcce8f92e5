// The agenda title of the status bar: the company name of the agenda and its
// folder.
#pragma once

#include <string>

namespace brisvale {

// "  " + the company name from the folder's Agenda.ini (empty when there is
// none) + "; [ " + the folder + " ]".
std::string AgendaTitle(const std::string& agendaFolder);

// The company name from the folder's Agenda.ini; empty without a folder or
// a name.
std::string AgendaCompanyName(const std::string& agendaFolder);

// The main window's title: "Brisvale" without an agenda, otherwise
// "Brisvale – " and the agenda's company name, or the folder's own name when
// the agenda names no company.
std::string WindowTitle(const std::string& agendaFolder);

}  // namespace brisvale
