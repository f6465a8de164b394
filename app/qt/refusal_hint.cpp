// The text of a field's refusal hint.
#include "refusal_hint.h"

#include <QChar>

namespace xolrc {
namespace {

QString characterName(char32_t character) {
    const QString code =
        QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    if (QChar::category(character) == QChar::Other_Control) {
        return QStringLiteral("the control character %1").arg(code);
    }
    if (!QChar::isPrint(character) || QChar::isSpace(character)) {
        return QStringLiteral("the invisible character %1").arg(code);
    }
    return QStringLiteral(u"the character \u201c%1\u201d (%2)")
        .arg(QString::fromUcs4(&character, 1), code);
}

}  // namespace

QString refusalHint(char32_t refused, RefusedEntry entry) {
    const QString reason =
        QStringLiteral("a run program cannot hold %1.").arg(characterName(refused));
    if (entry == RefusedEntry::pasted) {
        return QStringLiteral("Nothing was pasted: ") + reason;
    }
    return reason.at(0).toUpper() + reason.mid(1);
}

}  // namespace xolrc
