#pragma once

#include "core/enums/EnumText.h"
#include "core/texts/AppTexts.h"

#include <QWidget>

namespace quoven {

struct ZnsMessageRecord;

// How the message log is laid out by the width it has: `day` a table with
// every column (from 760), `vua` a compact table (from 520), `the` one card
// per message.
QUOVEN_ENUM(ZnsLogLayout, day, vua, the)
ZnsLogLayout znsLogLayoutFor(double width);
// Counter tiles per line: 5, 3, 2.
int znsTilesPerLine(ZnsLogLayout layout);

// The log table's heading row.
class ZnsTableHeader final : public QWidget
{
    Q_OBJECT
public:
    ZnsTableHeader(ZnsLogLayout layout, const AppLocalizations &texts, QWidget *parent = nullptr);
};

// One message as a table row; the reason column takes the width left.
class ZnsTableRow final : public QWidget
{
    Q_OBJECT
public:
    ZnsTableRow(const ZnsMessageRecord &message, ZnsLogLayout layout, const AppLocalizations &texts,
                QWidget *parent = nullptr);
};

// One message as a bordered card.
class ZnsMessageCard final : public QWidget
{
    Q_OBJECT
public:
    ZnsMessageCard(const ZnsMessageRecord &message, const AppLocalizations &texts, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace quoven
