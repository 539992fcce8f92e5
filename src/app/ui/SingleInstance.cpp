#include "app/ui/SingleInstance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace brisvale {

namespace {
constexpr int kConnectTimeoutMs = 500;
constexpr char kRaiseMessage[] = "raise\n";
}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), socketName_(name + QLatin1Char('-') + QString::number(::getuid())) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim() {
    QLocalSocket probe;
    probe.connectToServer(socketName_);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        probe.write(kRaiseMessage);
        probe.waitForBytesWritten(kConnectTimeoutMs);
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket file left by a copy that crashed is stale.
    QLocalServer::removeServer(socketName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName_)) {
        // Without the socket a later copy cannot find this one, but this copy
        // can still work: refusing to start would be worse.
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    return true;
}

void SingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("raise")) emit RaiseRequested();
            socket->disconnectFromServer();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

}  // namespace brisvale
