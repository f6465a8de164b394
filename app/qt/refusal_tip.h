// The tip a field shows when it refuses text: a small window in the tooltip's look beside the
// field, never in the way. It is placed clear of the other field and the button, lets every
// click through to what lies below, and goes at the next accepted key (the field says so), at
// any click, when its field loses the focus and after a few seconds. Each refusal is
// announced to assistive technology: the tip is a notification in the accessibility tree
// whose name is the hint, shown afresh each time.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace xolrc {

struct RefusalHint;

class RefusalTip final : public QLabel {
    Q_OBJECT

public:
    // The tip of field; keepClear: the controls it must never cover.
    RefusalTip(QWidget* field, std::vector<QPointer<QWidget>> keepClear);
    ~RefusalTip() override;

    // How long a tip stays when nothing else puts it away.
    static constexpr int kShownMs = 5000;

    void showHint(const RefusalHint& hint);
    void hideHint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* field_;
    std::vector<QPointer<QWidget>> keepClear_;
    QTimer hideTimer_;
};

}  // namespace xolrc
