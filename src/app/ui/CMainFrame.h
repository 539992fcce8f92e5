// The main window: titled "Brisvale", never smaller than 640 × 480.
#pragma once

#include <QMainWindow>
#include <string>

namespace brisvale {

class DataStore;
struct SharedResources;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Reads the agenda folder from the settings file.
    CMainFrame(DataStore& store, const SharedResources& resources, QWidget* parent = nullptr);
    // Stores the agenda folder in the settings file.
    ~CMainFrame() override;

    // The Money agenda folder the program imports from (empty before one
    // was chosen).
    const std::string& AgendaFolder() const { return agendaFolder_; }
    void SetAgendaFolder(std::string folder) { agendaFolder_ = std::move(folder); }

    // Brings the window in front of the others, restoring it when minimised
    // but otherwise keeping its place and size.
    void BringToFront();

private:
    DataStore& store_;
    const SharedResources& resources_;
    std::string agendaFolder_;
};

}  // namespace brisvale
