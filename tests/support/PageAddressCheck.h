#pragma once

// What a page that would not open leaves on screen, checked the same way in
// every place that builds it: the sentence, the address whole on one line
// where it fits, selected by a mouse drag, and copied by the chip beside it.

#include "support/WidgetTestKit.h"
#include "support/fakes/FakeClipboard.h"
#include "ui/CopyChip.h"
#include "ui/PageAddressFallback.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

namespace quoven::test {

// Empty when `piece` shows `address` under `sentence` as it should; else
// what is wrong. The chip is pressed, so `clipboard` then holds the address.
inline QString pageAddressFault(const PageAddressFallback *piece, const QString &sentence, const QString &address,
                                FakeClipboard &clipboard)
{
    if (!piece || !piece->isVisible())
        return QStringLiteral("no address piece shown");
    if (piece->sentenceLabel()->text() != sentence)
        return QStringLiteral("the sentence reads: ") + piece->sentenceLabel()->text();
    QLabel *label = piece->addressLabel();
    if (label->text() != address || label->textFormat() != Qt::PlainText)
        return QStringLiteral("the address reads: ") + label->text();
    const QFontMetrics metrics(label->font());
    const int room = piece->width() - piece->copyChip()->width();
    if (metrics.horizontalAdvance(address) > room)
        return QStringLiteral("a %1 px piece has no room for the address on one line").arg(piece->width());
    // The label may stand as tall as the chip beside it: its lines are
    // what its text takes at its width.
    const int lines = label->heightForWidth(label->width());
    if (lines >= 2 * metrics.lineSpacing() || label->width() < metrics.horizontalAdvance(address))
        return QStringLiteral("the address is broken: %1 px of lines at %2 px for a line of %3 px")
            .arg(lines)
            .arg(label->width())
            .arg(metrics.horizontalAdvance(address));
    // Dragged over from before its first letter to past its last.
    const int y = label->height() / 2;
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, y));
    QTest::mouseMove(label, QPoint(label->width() / 2, y));
    QTest::mouseMove(label, QPoint(label->width() - 1, y));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, y));
    if (label->selectedText() != address)
        return QStringLiteral("a drag over the address selects: ") + label->selectedText();
    clipboard.content.clear();
    click(piece->copyChip());
    if (clipboard.content != address)
        return QStringLiteral("the chip copied: ") + clipboard.content;
    return {};
}

}  // namespace quoven::test
