#pragma once

#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class MenuRepository;

// A key no other consumption line draft of this run has.
quint64 newConsumptionLineKey();

// One consumption line being typed: a fixed quantity of one ingredient, or
// a percentage more of every ingredient of the dish's recipe.
struct ConsumptionLineDraft
{
    QString mode = consumeModeAbsolute;
    std::optional<QString> inventoryItemId;  // always none for a percentage
    QString quantityText = QStringLiteral("1");
    // Who the line is, whatever its place: a copy is the same line.
    quint64 key = newConsumptionLineKey();
};

// The quantity as sent ("," counts as the decimal point; 0 when unreadable).
QJsonValue consumptionLineQuantity(const ConsumptionLineDraft &line);
// Above 0, and a percentage or with an ingredient.
bool isConsumptionLineComplete(const ConsumptionLineDraft &line);
// Whether the save sends the line (the others are skipped).
bool isConsumptionLineSendable(const ConsumptionLineDraft &line);

// Sends each line of `lines` not yet in `*sent` to the option, one at a
// time, adding its key to `*sent` once it went, so a failed save resumes
// with the lines not sent, wherever the owner moved or removed others.
QCoro::Task<> sendConsumptionLines(std::shared_ptr<MenuRepository> repo, QString optionId,
                                   QList<ConsumptionLineDraft> lines, std::shared_ptr<QSet<quint64>> sent);

// "Add option": the option, then its lines in order.
QCoro::Task<> saveOptionConsumption(std::shared_ptr<MenuRepository> repo, QString groupId, QString name,
                                    double priceDelta, QList<ConsumptionLineDraft> lines);

// One option of "Add group".
struct NewOptionRow
{
    QString name;
    QString priceText;
    QList<ConsumptionLineDraft> lines;
    bool expanded = false;
    // What a failed save already made: the option's id and which of its
    // lines went, so the next Save goes on from there.
    std::optional<QString> optionId;
    std::shared_ptr<QSet<quint64>> sentLines = std::make_shared<QSet<quint64>>();
    bool saved = false;
};

struct NewOptionGroupDraft
{
    QString storeId;
    QString name;
    QString minText = QStringLiteral("0");
    QString maxText = QStringLiteral("1");
    bool required = false;
    QList<NewOptionRow> rows{NewOptionRow{}};
    std::optional<QString> groupId;  // set once the group exists
};

// The save of "Add group", resumable: the group once, then each named row
// not yet saved, each from where the last attempt stopped.
QCoro::Task<> saveNewOptionGroup(std::shared_ptr<MenuRepository> repo, std::shared_ptr<NewOptionGroupDraft> draft);

}  // namespace quoven
