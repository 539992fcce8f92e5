// Keeps the program to one copy per user: the first copy listens on a local
// socket named after the program's mutex; a later copy connects, asks the
// first to come to the front, and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace brisvale {

inline constexpr char kInstanceMutexName[] = "Tolmark-Brisvale-44e5-951A-080D243CE255";

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name identifies the program; the user's id is added so that two users
    // of one machine each have their own copy.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy: it now listens for later copies.
    // False when another copy runs: it has been asked to come to the front.
    bool Claim();

signals:
    // A later copy asked this one to come to the front.
    void RaiseRequested();

private:
    void OnNewConnection();

    QString socketName_;
    QLocalServer* server_ = nullptr;
};

}  // namespace brisvale
