/*
 * Turns typed consumption drafts into repository requests, sent strictly one after another. Both
 * saves create their option first, since the lines need its id, and then hand the lines to one
 * shared sender. The group save writes each id and finished step back into the shared draft as
 * soon as it is known, so a request that throws leaves the draft ready for another call.
 */
#include "menu/ConsumptionLines.h"

#include "menu/MenuRepository.h"
#include "menu/OptionGroupTexts.h"
#include "ui/Format.h"

#include <atomic>

namespace quoven {

// Counts up from 1, so 0 is never handed out in practice; the atomic keeps keys distinct even when
// drafts are made on several threads.
quint64 newConsumptionLineKey()
{
    static std::atomic<quint64> next{0};
    return ++next;
}

QJsonValue consumptionLineQuantity(const ConsumptionLineDraft &line)
{
    return typedQuantity(line.quantityText, true);
}

bool isConsumptionLineComplete(const ConsumptionLineDraft &line)
{
    // Unreadable text converts to 0 and so fails the first test. The ingredient is looked at only
    // outside percentage mode.
    return consumptionLineQuantity(line).toDouble() > 0
           && (line.mode == consumeModePercent || (line.inventoryItemId && !line.inventoryItemId->isEmpty()));
}

bool isConsumptionLineSendable(const ConsumptionLineDraft &line)
{
    return isConsumptionLineComplete(line);
}

// The parameters are taken by value because the coroutine uses them after it suspends, when the
// caller's own objects may have changed or gone.
QCoro::Task<> sendConsumptionLines(std::shared_ptr<MenuRepository> repo, QString optionId,
                                   QList<ConsumptionLineDraft> lines, std::shared_ptr<QSet<quint64>> sent)
{
    for (const ConsumptionLineDraft &line : std::as_const(lines)) {
        if (sent->contains(line.key) || !isConsumptionLineSendable(line))
            continue;
        const QJsonValue quantity = consumptionLineQuantity(line);
        QCoro::Task<> sending = line.mode == consumeModePercent
                                    ? repo->addOptionRecipeLine(optionId, consumeModePercent, quantity)
                                    : repo->addOptionRecipeLine(optionId, consumeModeAbsolute, quantity,
                                                                line.inventoryItemId.value_or(QString()));
        co_await std::move(sending);
        // Reached only when the request did not throw. With keys 4, 5 and 6 and a failure on 5,
        // the set holds just 4, and a call with the same set starts at 5.
        sent->insert(line.key);
    }
}

QCoro::Task<> saveOptionConsumption(std::shared_ptr<MenuRepository> repo, QString groupId, QString name,
                                    double priceDelta, QList<ConsumptionLineDraft> lines)
{
    QCoro::Task<QString> creating = repo->createMenuOption(groupId, name, priceDelta);
    const QString optionId = co_await std::move(creating);
    QCoro::Task<> sending = sendConsumptionLines(repo, optionId, lines, std::make_shared<QSet<quint64>>());
    co_await std::move(sending);
}

QCoro::Task<> saveNewOptionGroup(std::shared_ptr<MenuRepository> repo, std::shared_ptr<NewOptionGroupDraft> draft)
{
    // A group id from an earlier attempt skips this block; creating again would make a second
    // group.
    if (!draft->groupId) {
        const int min = optionSelectNumber(draft->minText, 0);
        const int max = optionSelectNumber(draft->maxText, 1);
        QCoro::Task<QString> creating =
            repo->createOptionGroup(draft->storeId, draft->name.trimmed(), draft->required, min, max);
        const QString id = co_await std::move(creating);
        draft->groupId = id;
    }
    const QString groupId = *draft->groupId;
    // Indexed, with the size read anew each round, because a row added during an await can move
    // the list's storage and would invalidate iterators or references.
    for (int r = 0; r < draft->rows.size(); ++r) {
        const QString name = draft->rows[r].name.trimmed();
        // A row with a blank name is passed over without being marked saved, so it is picked up by
        // a later save once it has a name.
        if (name.isEmpty() || draft->rows[r].saved)
            continue;
        if (!draft->rows[r].optionId) {
            QCoro::Task<QString> creating =
                repo->createMenuOption(groupId, name, double(parseDigits(draft->rows[r].priceText)));
            const QString optionId = co_await std::move(creating);
            draft->rows[r].optionId = optionId;
        }
        // Held apart from the row: the row list may grow while this awaits.
        const QString optionId = *draft->rows[r].optionId;
        const QList<ConsumptionLineDraft> lines = draft->rows[r].lines;
        // The pointer is copied, not the set, so keys added before a failure stay recorded in the
        // row.
        std::shared_ptr<QSet<quint64>> sent = draft->rows[r].sentLines;
        QCoro::Task<> sending = sendConsumptionLines(repo, optionId, lines, sent);
        co_await std::move(sending);
        draft->rows[r].saved = true;
    }
}

}  // namespace quoven
