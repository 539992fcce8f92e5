// The main window: titled "Brisvale", never smaller than 640 × 480.
#pragma once

#include <QMainWindow>

namespace brisvale {

class DataStore;
struct SharedResources;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(DataStore& store, const SharedResources& resources, QWidget* parent = nullptr);

    // Brings the window in front of the others, restoring it when minimised
    // but otherwise keeping its place and size.
    void BringToFront();

private:
    DataStore& store_;
    const SharedResources& resources_;
};

}  // namespace brisvale
