// The refusal tip and its place in the accessibility tree.
#include "refusal_tip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include "code_page_field_accessible.h"
#include "qt_text.h"
#include "refusal_hint.h"
#include "refusal_tip_placement.h"

namespace xolrc {
namespace {

// A notification, which screen readers speak when it shows (Orca does; a tooltip it speaks
// only on request). Its name is the hint, its description the title.
class RefusalTipAccessible final : public QAccessibleWidget {
public:
    explicit RefusalTipAccessible(QWidget* tip)
        : QAccessibleWidget(tip, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        const auto* tip = static_cast<const QLabel*>(widget());
        switch (kind) {
            case QAccessible::Name:
                return tip->text();
            case QAccessible::Description:
                return tip->toolTip();
            default:
                return QAccessibleWidget::text(kind);
        }
    }
};

QAccessibleInterface* refusalTipAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(RefusalTip::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new RefusalTipAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

ScreenRect screenRectOf(const QWidget& widget) {
    const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), widget.width(), widget.height()};
}

}  // namespace

RefusalTip::RefusalTip(QWidget* field, std::vector<QPointer<QWidget>> keepClear)
    : QLabel(field, Qt::ToolTip | Qt::FramelessWindowHint | Qt::BypassGraphicsProxyWidget |
                        Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
      field_(field),
      keepClear_(std::move(keepClear)) {
    // Installing the same factory again does nothing.
    QAccessible::installFactory(refusalTipAccessible);
    renewAccessibleInterface(this);
    setObjectName(QStringLiteral("refusalTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // The tooltip's own look.
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    // A child by name, so that a test can run the time out instead of waiting it out.
    hideTimer_.setParent(this);
    hideTimer_.setObjectName(QStringLiteral("refusalTipHideTimer"));
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &RefusalTip::hideHint);
}

RefusalTip::~RefusalTip() {
    qApp->removeEventFilter(this);
}

void RefusalTip::showHint(const RefusalHint& hint) {
    // Hidden first, so that every refusal is shown, and announced, as a new one.
    hideHint();
    setText(qtText(hint.text));
    setToolTip(qtText(hint.title));
    setFixedWidth(field_->width());
    setFixedHeight(heightForWidth(field_->width()));
    std::vector<ScreenRect> clear;
    for (const QPointer<QWidget>& control : keepClear_) {
        if (control && control->isVisible()) {
            clear.push_back(screenRectOf(*control));
        }
    }
    const QScreen* screen = field_->screen();
    const QRect available =
        screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    const ScreenPoint at =
        refusalTipPosition(screenRectOf(*field_), width(), height(), clear,
                           {available.x(), available.y(), available.width(), available.height()});
    move(at.left, at.top);
    show();
    raise();
    // Qt tells assistive technology of no tooltip window that shows; this one is told.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    qApp->installEventFilter(this);
    hideTimer_.start(kShownMs);
}

void RefusalTip::hideHint() {
    hideTimer_.stop();
    qApp->removeEventFilter(this);
    if (!isVisible()) {
        return;
    }
    hide();
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
}

bool RefusalTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // Any click puts the tip away and goes on to where it was meant.
            hideHint();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            // It would point at a field that is no longer there.
            if (watched == field_ || watched == field_->window()) {
                hideHint();
            }
            break;
        case QEvent::WindowDeactivate:
            if (watched == field_->window()) {
                hideHint();
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace xolrc
