/*
 * Builds the names, hidden pins and bilingual lines for the block that shows what customers see.
 * The input is a SignatureReport already parsed, plus the editor's picks, and the results are
 * plain values. Nothing is stored between calls, so a changed report or pick list means calling
 * again.
 */
#include "menu/SignaturePanelLines.h"

namespace quoven {

namespace {

// "1 day" / "N days" and the like: the English plural of a count.
QString signatureEnglishCount(qint64 n, const char *one, const char *many)
{
    // Just 1 takes the singular, so 0 gives "0 days".
    return n == 1 ? QStringLiteral("1 ") + QLatin1StringView(one)
                  : QString::number(n) + QLatin1Char(' ') + QLatin1StringView(many);
}

}  // namespace

// Starts from a copy of the menu's names. insert replaces an existing entry, so the report's name
// wins over the menu's, and a clearance name wins over an auto pick's for the same id. Ids that
// the menu lacks are added.
QHash<QString, QString> signatureShownNames(const QHash<QString, QString> &itemNames, const SignatureReport &report)
{
    QHash<QString, QString> names = itemNames;
    for (const SignatureCandidate &c : report.autoPicks)
        names.insert(c.menuItemId, c.name);
    for (const ClearanceItem &c : report.clearStock)
        names.insert(c.menuItemId, c.name);
    return names;
}

QList<SignaturePin> signatureHiddenPins(const SignatureReport &report, const QStringList &picks,
                                        const QStringList &currentPicks)
{
    QList<SignaturePin> hidden;
    for (const SignaturePin &pin : report.pins) {
        // A pin outside the picks is skipped whatever its state. For a picked one, either reason
        // is enough: a dish on sale whose pin has run out is hidden, and so is a current pick that
        // is off sale.
        if (picks.contains(pin.menuItemId) && (!pin.onSale || !currentPicks.contains(pin.menuItemId)))
            hidden.append(pin);
    }
    return hidden;
}

// The first two parts are present for any score. Rating, repeat share and trend appear if the
// report had a value, so a missing figure is left out rather than shown as 0.
QString signatureFiguresLine(const AppLocalizations &t, const SignatureScore &s)
{
    QStringList parts;
    const QString penetration = t.formatDecimal(s.penetration);
    parts << pickText(t, QStringLiteral("Có trong ") + penetration + QStringLiteral("% đơn"),
                      QStringLiteral("In ") + penetration + QStringLiteral("% of orders"));
    // The days sold and the slash are common to both languages. The English noun follows the open
    // days: "20/26 days", but "1/1 day".
    const QString sold = QString::number(s.daysSold) + QLatin1Char('/');
    parts << pickText(t, QStringLiteral("bán ") + sold + QString::number(s.openDays) + QStringLiteral(" ngày"),
                      QStringLiteral("sold ") + sold + signatureEnglishCount(s.openDays, "day", "days"));
    if (s.rating) {
        const QString rating = t.formatDecimal(*s.rating);
        const QString count = QString::number(s.ratingCount);
        parts << pickText(t, rating + QStringLiteral("★ từ ") + count + QStringLiteral(" phiếu"),
                          rating + QStringLiteral("★ from ") + count + QStringLiteral(" ratings"));
    }
    if (s.repeatShare) {
        const QString share = t.formatDecimal(*s.repeatShare);
        parts << pickText(t, share + QStringLiteral("% khách quay lại gọi"), share + QStringLiteral("% repeat customers"));
    }
    if (s.trend) {
        // A rise gets an explicit plus. A fall carries its own minus from the number, and zero has
        // no sign.
        const QString trend = (*s.trend > 0 ? QStringLiteral("+") : QString()) + t.formatDecimal(*s.trend);
        parts << pickText(t, trend + QStringLiteral("% so với 28 ngày trước"),
                          trend + QStringLiteral("% vs the previous 28 days"));
    }
    return parts.join(QStringLiteral(" · "));
}

QString signatureFullNote(const AppLocalizations &t, int limit)
{
    // The Vietnamese noun does not change with the count, so the plural helper serves the English
    // text alone.
    return pickText(t, QStringLiteral("Đã đủ ") + QString::number(limit) + QStringLiteral(" món — bỏ bớt một món ghim trước."),
                    QStringLiteral("Already ") + signatureEnglishCount(limit, "dish", "dishes") +
                        QStringLiteral(" — unpin one first."));
}

QString signatureAutoTitle(const AppLocalizations &t, qint64 windowDays)
{
    // A window of one day drops the number in English, giving "last day" instead of "last 1 days".
    return pickText(t, QStringLiteral("Gợi ý tự động · ") + QString::number(windowDays) + QStringLiteral(" ngày qua"),
                    windowDays == 1 ? QStringLiteral("Auto picks · last day")
                                    : QStringLiteral("Auto picks · last ") + QString::number(windowDays) +
                                          QStringLiteral(" days"));
}

}  // namespace quoven
