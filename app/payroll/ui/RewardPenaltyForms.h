#pragma once

#include "payroll/BonusRules.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// The add form of a reward or penalty ("BONUS" or "PENALTY"): by evaluation
// score (a tier) or counted by hand (a manual rule). Save stays off until
// the input is valid and while a new tier or rule of the store is being
// created (also from an opening closed meanwhile); only Cancel and a
// successful save close it.
DialogRoute *openAddRewardPenaltyForm(QWidget *context, ProviderContainer &container, const QString &kind);
// The edit forms of a tier and of a rule (a system rule's name follows its
// code and is not typed).
DialogRoute *openBonusTierForm(QWidget *context, ProviderContainer &container, const BonusTier &tier);
DialogRoute *openViolationRuleForm(QWidget *context, ProviderContainer &container, const ViolationRule &rule);

// Runs a form's save: after a success the success dialog (awaited) and
// true; after a failure "Đã có lỗi xảy ra" / "Something went wrong" (not
// awaited) and false at once, the form left open as typed. Nothing is shown once `context` has
// gone.
QCoro::Task<bool> runRewardPenaltySave(QPointer<QWidget> context, AppLocalizations texts,
                                       std::function<QCoro::Task<>()> save);

}  // namespace quoven
