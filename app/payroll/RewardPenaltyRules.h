#pragma once

#include "payroll/BonusRules.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class AppLocalizations;
class HrRepository;
class ProviderContainer;
struct Employee;
struct SignedInUser;

// "Điểm ≤ 2.5" / "Score ≤ 2.5" for a penalty tier, else "Điểm ≥ …" /
// "Score ≥ …"; the score always with one decimal and a point.
QString tierThresholdText(const AppLocalizations &texts, const QString &kind, double minScore);
// The name of a rule code: late, early leave, unexcused absence, or "Khác
// (quản lý ghi tay)" / "Other (recorded manually)" for any other code.
QString violationCodeLabel(const AppLocalizations &texts, const QString &code);

// The five blocks of the bonus and penalty tab, in the tab's order. A tier
// is a reward unless it says "PENALTY"; a rule is a penalty unless it says
// "BONUS"; system rules of either kind are listed together.
enum class RuleBlock { rewardTiers, customRewards, systemRules, customPenalties, penaltyTiers };
QList<BonusTier> tiersInBlock(const QList<BonusTier> &tiers, RuleBlock block);
QList<ViolationRule> rulesInBlock(const QList<ViolationRule> &rules, RuleBlock block);

// What a row shows: its title, its subtitle and the signed amount in green
// (bonus) or red (penalty).
struct RuleRowFace
{
    QString title;
    QString subtitle;
    QString amountText;
    QColor amountColour;
};
RuleRowFace bonusTierRowFace(const AppLocalizations &texts, const BonusTier &tier);
RuleRowFace violationRuleRowFace(const AppLocalizations &texts, const ViolationRule &rule);

inline const QColor rewardGreen{0x14, 0x6B, 0x48};
inline const QColor penaltyRed{0xB2, 0x33, 0x25};

// The checks that decide whether a form's Save is on. A threshold is a
// decimal number with a point (never a comma) from 0 to 5; an amount holds
// at least one digit; a name is not blank and at most 255 characters as
// typed; a count is a whole number, 0 or more (spaces around allowed).
std::optional<double> readScoreThreshold(const QString &text);
bool isRewardAmountValid(const QString &text);
bool isManualNameValid(const QString &name);
std::optional<qint64> readWholeCount(const QString &text);

// The tiers and rules the forms send. A new one has no id and no slot; an
// edited one keeps its id, kind, code and slot. Labels are written in the
// language shown when saving.
BonusTier newScoreTier(const AppLocalizations &texts, const QString &kind, double threshold, const QString &amountText,
                       bool active);
ViolationRule newManualRule(const QString &kind, const QString &name, const QString &amountText, qint64 maxPerPeriod,
                            bool active);
BonusTier editedTier(const AppLocalizations &texts, BonusTier tier, double threshold, const QString &amountText,
                     bool active);
ViolationRule editedRule(const AppLocalizations &texts, ViolationRule rule, const QString &name,
                         const QString &amountText, qint64 maxPerPeriod, bool active);

// PUT "/bonus-tiers", "/violation-rules" and "/violation-counts" under the
// store's HR base with the records' writer bodies; the answers are not read.
QCoro::Task<> putBonusTier(std::shared_ptr<HrRepository> repository, QString storeId, BonusTier tier);
QCoro::Task<> putViolationRule(std::shared_ptr<HrRepository> repository, QString storeId, ViolationRule rule);
QCoro::Task<> putViolationCount(std::shared_ptr<HrRepository> repository, QString storeId, ViolationCount count);

// The name of a new tier or rule among the writes under way
// (core/state/WritesUnderWay.h): a PUT without an id creates one each time
// it arrives, so one such create runs at a time.
QString newRewardPenaltyWriteName(const QString &storeId);

// DELETE one tier, rule or count by id (an empty id is refused unsent), then
// the list it was in is reloaded.
QCoro::Task<> deleteBonusTier(ProviderContainer &container, BonusTier tier);
QCoro::Task<> deleteViolationRule(ProviderContainer &container, ViolationRule rule);
QCoro::Task<> deleteViolationCount(ProviderContainer &container, ViolationCount count);

// The employee ids that are the signed-in manager's own record (never any
// for the owner).
QSet<QString> ownEmployeeIds(const QList<Employee> &employees, const std::optional<SignedInUser> &user);

}  // namespace quoven
