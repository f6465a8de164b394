// The message boxes' text layout.
#include "message_text.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace xolrc {
namespace {

// Lays out the text in lines of at most wrapWidth; the size the lines take.
QSizeF layOutLines(QTextLayout& layout, int wrapWidth) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal top = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth);
        line.setPosition(QPointF(0, top));
        top += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, top};
}

// The text as QTextLayout takes it: line breaks as line separators.
QString layoutText(const QString& text) {
    QString result = text;
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return result;
}

// Paints the label's text in place of QLabel, which breaks lines at spaces only.
class InsideWordsPainter final : public QObject {
public:
    InsideWordsPainter(QLabel& label, int wrapWidth) : QObject(&label), wrapWidth_(wrapWidth) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        auto& label = static_cast<QLabel&>(*watched);
        QTextLayout layout(layoutText(label.text()), label.font());
        layOutLines(layout, wrapWidth_);
        QPainter painter(&label);
        painter.setPen(label.palette().color(label.foregroundRole()));
        layout.draw(&painter, label.contentsRect().topLeft());
        return true;
    }

private:
    int wrapWidth_;
};

}  // namespace

void wrapInsideWords(QLabel& label, int wrapWidth) {
    QTextLayout layout(layoutText(label.text()), label.font());
    const QSizeF size = layOutLines(layout, wrapWidth);
    const QMargins margins = label.contentsMargins();
    label.setFixedSize(
        static_cast<int>(std::ceil(size.width())) + margins.left() + margins.right(),
        static_cast<int>(std::ceil(size.height())) + margins.top() + margins.bottom());
    label.installEventFilter(new InsideWordsPainter(label, wrapWidth));
}

int widthForCaption(const QString& caption) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // The window's icon and three buttons, each about a square of the bar's height,
    // and a gap at each end.
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(caption) + 4 * button + 2 * metrics.height();
}

}  // namespace xolrc
