/*
 * Holds the logic behind the bonus and penalty tab: which block a tier or rule belongs to, what
 * its row shows, whether typed input is valid, and the requests that save or delete it. Form text
 * goes through the read and valid checks first, then through the new or edited builders, and the
 * resulting record goes to a put function. The puts leave reloading to their caller, while the
 * deletes invalidate the matching provider themselves. Kinds are plain strings compared with
 * "PENALTY" for tiers and "BONUS" for rules, so an unknown kind makes a reward tier but a penalty
 * rule.
 */
#include "payroll/RewardPenaltyRules.h"

#include "staff/Employee.h"
#include "staff/HrRepository.h"
#include "staff/OwnStaffRecord.h"

#include "core/net/ApiPath.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/Format.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace quoven {

namespace {

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QStringList rulesSegments(const char *list, const QString &id = {})
{
    QStringList segments{QString::fromLatin1(list)};
    // Tests for null, not empty: the default argument is null and gives the list's own path, as in
    // {"bonus-tiers"}, while "t1" gives {"bonus-tiers", "t1"}.
    if (!id.isNull())
        segments.append(id);
    return segments;
}

RequestBody rulesJsonBody(const QByteArray &text)
{
    return RequestBody::bytes(text, QByteArrayLiteral("application/json"));
}

// DELETE one item of a list by id; an id that cannot name one item is
// refused before anything is sent.
QCoro::Task<> deleteRulesItem(ProviderContainer *container, const char *list, QString id)
{
    // Without this check a null id would be left out of the path, and the DELETE would address the
    // whole list.
    if (id.trimmed().isEmpty())
        throw InvalidPathSegment("an item without an id cannot be deleted");
    // Repository and store are both read before the await, so the request goes to the store that
    // was current when the delete began.
    const std::shared_ptr<HrRepository> repository = container->read(hrRepositoryProvider);
    const QString storeId = container->read(currentStoreIdProvider);
    const QStringList segments = rulesSegments(list, id);
    co_await repository->del(storeId, segments);
}

}  // namespace

QString tierThresholdText(const AppLocalizations &texts, const QString &kind, double minScore)
{
    // The text is rounded but the tier's minScore is not: a threshold of 2.46 is labelled 2.5.
    // QString::number ignores the locale, which keeps the point.
    const QString score = QString::number(minScore, 'f', 1);
    if (kind == u"PENALTY")
        return pickText(texts, QStringLiteral("Điểm ≤ "), QStringLiteral("Score ≤ ")) + score;
    return pickText(texts, QStringLiteral("Điểm ≥ "), QStringLiteral("Score ≥ ")) + score;
}

QString violationCodeLabel(const AppLocalizations &texts, const QString &code)
{
    if (code == u"LATE")
        return pickText(texts, QStringLiteral("Đi muộn"), QStringLiteral("Late"));
    if (code == u"EARLY_LEAVE")
        return pickText(texts, QStringLiteral("Về sớm"), QStringLiteral("Early leave"));
    if (code == u"ABSENT")
        return pickText(texts, QStringLiteral("Nghỉ không phép"), QStringLiteral("Unexcused absence"));
    return pickText(texts, QStringLiteral("Khác (quản lý ghi tay)"), QStringLiteral("Other (recorded manually)"));
}

QList<BonusTier> tiersInBlock(const QList<BonusTier> &tiers, RuleBlock block)
{
    QList<BonusTier> shown;
    for (const BonusTier &tier : tiers) {
        const bool penalty = tier.kind == u"PENALTY";
        // The two cases are complements, so a tier appears in exactly one tier block. Asking for a
        // rule block gives an empty list.
        if ((block == RuleBlock::rewardTiers && !penalty) || (block == RuleBlock::penaltyTiers && penalty))
            shown.append(tier);
    }
    return shown;
}

QList<ViolationRule> rulesInBlock(const QList<ViolationRule> &rules, RuleBlock block)
{
    QList<ViolationRule> shown;
    for (const ViolationRule &rule : rules) {
        const bool bonus = rule.kind == u"BONUS";
        // isSystem decides before the kind does: a system bonus is listed under systemRules and
        // not under customRewards. The three cases exclude each other, so no rule is shown in two
        // blocks.
        if ((block == RuleBlock::systemRules && rule.isSystem)
            || (block == RuleBlock::customRewards && !rule.isSystem && bonus)
            || (block == RuleBlock::customPenalties && !rule.isSystem && !bonus))
            shown.append(rule);
    }
    return shown;
}

RuleRowFace bonusTierRowFace(const AppLocalizations &texts, const BonusTier &tier)
{
    const bool penalty = tier.kind == u"PENALTY";
    RuleRowFace face;
    face.title = tierThresholdText(texts, tier.kind, tier.minScore);
    face.subtitle = penalty ? pickText(texts, QStringLiteral("Trừ vào lương khi điểm dưới ngưỡng."),
                                       QStringLiteral("Deducted from pay when the score is below the threshold."))
                            : pickText(texts, QStringLiteral("Cộng vào lương khi điểm đạt ngưỡng."),
                                       QStringLiteral("Added to pay when the score reaches the threshold."));
    // The sign comes from the kind, not from the amount, so a penalty's amount is expected to be
    // stored as a positive number.
    face.amountText = (penalty ? QStringLiteral("\u2212") : QStringLiteral("+")) + formatMoney(tier.amount);
    face.amountColour = penalty ? penaltyRed : rewardGreen;
    return face;
}

RuleRowFace violationRuleRowFace(const AppLocalizations &texts, const ViolationRule &rule)
{
    const bool bonus = rule.kind == u"BONUS";
    RuleRowFace face;
    face.title = rule.label.isEmpty() ? violationCodeLabel(texts, rule.code) : rule.label;
    // A system rule shows its code's name here even when its title is a label of its own, so the
    // row still tells what it measures.
    face.subtitle = rule.isSystem ? violationCodeLabel(texts, rule.code)
                                  : pickText(texts, QStringLiteral("Ghi tay (quản lý tự nhập số lần)"),
                                             QStringLiteral("Manual (manager records count)"));
    // Zero means no limit to show. A limit of 3 adds " · max 3/period" to the subtitle.
    if (rule.maxPerPeriod > 0)
        face.subtitle += QStringLiteral(" · ")
                         + pickText(texts, QStringLiteral("tối đa %1 lần/kỳ"), QStringLiteral("max %1/period"))
                               .arg(rule.maxPerPeriod);
    face.amountText = (bonus ? QStringLiteral("+") : QStringLiteral("\u2212")) + formatMoney(rule.amount);
    face.amountColour = bonus ? rewardGreen : penaltyRed;
    return face;
}

std::optional<double> readScoreThreshold(const QString &text)
{
    // Takes "2", "2.", "2.5" and ".5"; refuses "2,5", "-1", "1e1", a lone point and empty text.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    const double value = trimmed.toDouble();
    // Both ends are allowed: "0" and "5.0" pass, "5.1" does not.
    if (value < 0.0 || value > 5.0)
        return std::nullopt;
    return value;
}

bool isRewardAmountValid(const QString &text)
{
    const std::optional<qint64> amount = parseMoneyInput(text);
    // Zero is a valid amount; text that parseMoneyInput cannot read is not.
    return amount && *amount >= 0;
}

bool isManualNameValid(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    // As typed, spaces around included: the kit's count trims them.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    // Each step moves to the end of the next grapheme, and -1 marks the end of the text. "ab"
    // stops at 1 and 2, so it counts 2; a letter with a combining accent counts once.
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count <= 255;
}

std::optional<qint64> readWholeCount(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    // Digits alone do not guarantee a fit: 9223372036854775807 is read, and one more overflows
    // qint64, clears ok and is refused.
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

BonusTier newScoreTier(const AppLocalizations &texts, const QString &kind, double threshold, const QString &amountText,
                       bool active)
{
    BonusTier tier;
    tier.kind = kind;
    tier.label = tierThresholdText(texts, kind, threshold);
    tier.minScore = threshold;
    // The text should have passed isRewardAmountValid before it gets here, since this builder has
    // no way to report a bad amount.
    tier.amount = parseDigits(amountText);
    tier.isActive = active;
    return tier;
}

ViolationRule newManualRule(const QString &kind, const QString &name, const QString &amountText, qint64 maxPerPeriod,
                            bool active)
{
    ViolationRule rule;
    rule.kind = kind;
    // Matches none of the codes violationCodeLabel knows, so a manual rule without a label falls
    // back to its "recorded manually" name.
    rule.code = QStringLiteral("OTHER");
    rule.label = name.trimmed();
    rule.amount = parseDigits(amountText);
    rule.maxPerPeriod = maxPerPeriod;
    rule.isActive = active;
    return rule;
}

BonusTier editedTier(const AppLocalizations &texts, BonusTier tier, double threshold, const QString &amountText,
                     bool active)
{
    // Written anew on each edit, because the label contains the threshold: moving a reward tier
    // from 4.0 to 4.5 would otherwise leave "4.0" in it.
    tier.label = tierThresholdText(texts, tier.kind, threshold);
    tier.minScore = threshold;
    tier.amount = parseDigits(amountText);
    tier.isActive = active;
    return tier;
}

ViolationRule editedRule(const AppLocalizations &texts, ViolationRule rule, const QString &name,
                         const QString &amountText, qint64 maxPerPeriod, bool active)
{
    // For a system rule the typed name is ignored and the label follows the code.
    rule.label = rule.isSystem ? violationCodeLabel(texts, rule.code) : name.trimmed();
    rule.amount = parseDigits(amountText);
    rule.maxPerPeriod = maxPerPeriod;
    rule.isActive = active;
    return rule;
}

QCoro::Task<> putBonusTier(std::shared_ptr<HrRepository> repository, QString storeId, BonusTier tier)
{
    // The path is the list's own for an edit as well as for a new tier; just the body differs.
    const QStringList segments = rulesSegments("bonus-tiers");
    const RequestBody body = rulesJsonBody(tier.toJsonText());
    co_await repository->put(storeId, segments, body);
}

QCoro::Task<> putViolationRule(std::shared_ptr<HrRepository> repository, QString storeId, ViolationRule rule)
{
    const QStringList segments = rulesSegments("violation-rules");
    const RequestBody body = rulesJsonBody(rule.toJsonText());
    co_await repository->put(storeId, segments, body);
}

QCoro::Task<> putViolationCount(std::shared_ptr<HrRepository> repository, QString storeId, ViolationCount count)
{
    const QStringList segments = rulesSegments("violation-counts");
    const RequestBody body = rulesJsonBody(count.toJsonText());
    co_await repository->put(storeId, segments, body);
}

QCoro::Task<> deleteBonusTier(ProviderContainer &container, BonusTier tier)
{
    ProviderContainer *c = &container;
    // The reload comes after the await: a refused id or a failed request throws here, and the list
    // on screen is left as it was. The container is used again afterwards, so it must outlive the
    // request.
    co_await deleteRulesItem(c, "bonus-tiers", tier.id);
    c->invalidate(bonusTiersProvider);
}

QCoro::Task<> deleteViolationRule(ProviderContainer &container, ViolationRule rule)
{
    ProviderContainer *c = &container;
    co_await deleteRulesItem(c, "violation-rules", rule.id);
    c->invalidate(violationRulesProvider);
}

QCoro::Task<> deleteViolationCount(ProviderContainer &container, ViolationCount count)
{
    ProviderContainer *c = &container;
    co_await deleteRulesItem(c, "violation-counts", count.id);
    // Counts are held per period, so only the list of this count's period is reloaded.
    c->invalidate(violationCountsProvider(count.periodId));
}

QSet<QString> ownEmployeeIds(const QList<Employee> &employees, const std::optional<SignedInUser> &user)
{
    QSet<QString> own;
    for (const Employee &employee : employees) {
        // Matched by staffId but collected by id: the two are different fields, and callers must
        // look up employee.id in the set.
        if (isOwnStaffRecord(user, employee.staffId))
            own.insert(employee.id);
    }
    return own;
}

QString newRewardPenaltyWriteName(const QString &storeId)
{
    // Tiers and rules share this name, so creating one holds back the other in the same store, but
    // not in another store.
    return QStringLiteral("payroll.newRewardPenalty|") + storeId;
}

}  // namespace quoven
