#include "app/ui/AboutDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStringList>
#include <functional>

namespace brisvale {

namespace {

// The maker's contact details. The two link texts are also what the links
// send to and open.
constexpr char kMakerName[] = "Tolmark s.r.o.";
constexpr char kStreet[] = "Lipová 1234/5";
constexpr char kCity[] = "602 00 Brno";
constexpr char kPhone[] = "tel.: +420 541 000 100";
constexpr char kFax[] = "fax: +420 541 000 101";
constexpr char kMailAddress[] = "info@tolmark.cz";
constexpr char kWebAddress[] = "www.tolmark.cz";

constexpr int kIconSize = 32;

// A label that looks and works like a link: blue text on the dialog's own
// background, the hand cursor, and a click that runs onClick.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        QPalette blue = palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        setPalette(blue);
        setAutoFillBackground(false);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            event->accept();
            onClick_();
            return;
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onClick_;
};

// The program's icon when the application has none of its own: a small
// chart of a rising balance.
QPixmap ProgramPixmap(const QWidget& widget) {
    const QIcon icon = QApplication::windowIcon();
    const qreal ratio = widget.devicePixelRatioF();
    if (!icon.isNull()) return icon.pixmap(QSize(kIconSize, kIconSize), ratio);

    QPixmap pixmap(QSize(kIconSize, kIconSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1F, 0x4E, 0x8C), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(1.5, 1.5, kIconSize - 3, kIconSize - 3), 4, 4);
    painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1, Qt::DotLine));
    for (int y = 9; y < kIconSize - 4; y += 7) painter.drawLine(QPointF(5, y), QPointF(kIconSize - 5, y));
    QPainterPath line;
    line.moveTo(6, 24);
    line.lineTo(12, 19);
    line.lineTo(17, 21);
    line.lineTo(22, 12);
    line.lineTo(26, 8);
    painter.setPen(QPen(QColor(0x00, 0xA0, 0x00), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    return pixmap;
}

}  // namespace

QString ProgramVersion(const QString& version) {
    if (version.trimmed().isEmpty()) return {};
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i) numbers << QString::number(i < parts.size() ? parts[i].toInt() : 0);
    return numbers.join(QLatin1Char('.'));
}

QString BuildDate() {
    return QString::fromLatin1(__DATE__);
}

QString AboutVersionLine(const QString& version, const QString& buildDate) {
    return QStringLiteral("Brisvale, verze %1  (rel. %2)").arg(version, buildDate);
}

AboutDialog::AboutDialog(QWidget* parent, UrlOpener openUrl)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      openUrl_(openUrl ? std::move(openUrl) : DesktopUrlOpener()) {
    setWindowTitle(QStringLiteral("O aplikaci Brisvale"));

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramPixmap(*this));

    version_ = new QLabel(AboutVersionLine(ProgramVersion(QStringLiteral(BRISVALE_VERSION)), BuildDate()), this);
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    version_->setCursor(Qt::ArrowCursor);

    mail_ = new LinkLabel(
        QString::fromUtf8(kMailAddress), [this] { OpenMail(); }, this);
    mail_->setToolTip(QStringLiteral("Napsat e-mail"));
    web_ = new LinkLabel(
        QString::fromUtf8(kWebAddress), [this] { OpenWeb(); }, this);
    web_->setToolTip(QStringLiteral("Otevřít webovou stránku"));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    ok_->setFocus();

    // The contact lines come in three groups (the address, the numbers, the
    // links), kept apart by blank half lines and a blank line, so the gaps
    // follow the font.
    const int line = fontMetrics().lineSpacing();
    auto* contacts = new QVBoxLayout;
    contacts->setSpacing(line / 4);
    contacts->addSpacing(line / 2);
    for (const char* text : {kMakerName, kStreet, kCity})
        contacts->addWidget(new QLabel(QString::fromUtf8(text), this));
    contacts->addSpacing(line / 2);
    for (const char* text : {kPhone, kFax}) contacts->addWidget(new QLabel(QString::fromUtf8(text), this));
    contacts->addSpacing(line);
    auto* links = new QHBoxLayout;
    links->setSpacing(line);
    links->addWidget(mail_);
    links->addWidget(web_);
    links->addStretch(1);
    contacts->addLayout(links);

    // The icon on the left, the version line over the contacts and the OK
    // button beside them, right of the texts. The box cannot be resized: it
    // is as large as its content.
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(line);
    layout->addWidget(icon, 1, 0, Qt::AlignTop);
    layout->addWidget(version_, 0, 1, 1, 2);
    layout->addLayout(contacts, 1, 1);
    layout->addWidget(ok_, 1, 2, Qt::AlignVCenter);
    connect(ok_, &QPushButton::clicked, this, &AboutDialog::accept);
}

QUrl AboutDialog::MailUrl() const {
    const QString subject = QStringLiteral("Připomínka k programu \"%1\"").arg(version_->text());
    return QUrl::fromEncoded("mailto:" + mail_->text().toUtf8() + "?subject=" + QUrl::toPercentEncoding(subject),
                             QUrl::StrictMode);
}

QUrl AboutDialog::WebUrl() const {
    return QUrl(QStringLiteral("https://") + web_->text());
}

void AboutDialog::OpenMail() {
    OpenUrlOrTell(openUrl_, MailUrl(),
                  QStringLiteral("Nelze spustit poštovní program. Napište nám prosím na adresu %1.").arg(mail_->text()),
                  this);
}

void AboutDialog::OpenWeb() {
    openUrl_(WebUrl());
}

void ShowAboutDialog(QWidget* parent) {
    AboutDialog dialog(parent);
    dialog.exec();
}

}  // namespace brisvale
