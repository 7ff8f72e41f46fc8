/*
 * Builds the rewards and penalties tab as a column of five blocks under two headings. Each block
 * is its own AsyncValueView bound to one of two lists, the bonus tiers or the violation rules, and
 * picks its share of the items with tiersInBlock or rulesInBlock. Blocks over the same list share
 * its provider, so a Retry in one reloads the others too. Rows open the edit forms over the tab
 * and hand their deletes to coroutines that own a copy of the item.
 */
#include "payroll/ui/BonusPenaltyTab.h"

#include "payroll/RewardPenaltyRules.h"
#include "payroll/ui/RewardPenaltyForms.h"
#include "payroll/ui/RuleRows.h"

#include "core/state/ProviderContainer.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Icons.h"
#include "ui/PlainScroll.h"
#include "ui/theme/Palette.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

// These names become object names: the view takes the name itself and its rows widget adds "Rows",
// as in "customRewards" and "customRewardsRows".
QString blockName(RuleBlock block)
{
    switch (block) {
    case RuleBlock::rewardTiers:
        return QStringLiteral("rewardTiers");
    case RuleBlock::customRewards:
        return QStringLiteral("customRewards");
    case RuleBlock::systemRules:
        return QStringLiteral("systemRules");
    case RuleBlock::customPenalties:
        return QStringLiteral("customPenalties");
    case RuleBlock::penaltyTiers:
        return QStringLiteral("penaltyTiers");
    }
    return {};
}

// Decides which blocks may carry the stale note. The reward tiers and the system rules never do.
// Blocks over one list go stale together, so without this choice the same note would stand in the
// tab several times.
bool blockShowsStale(RuleBlock block)
{
    return block == RuleBlock::customRewards || block == RuleBlock::customPenalties
           || block == RuleBlock::penaltyTiers;
}

AsyncViewSettings ruleBlockSettings(const AppLocalizations &texts, std::function<void()> onRetry)
{
    AsyncViewSettings settings;
    settings.padding = 8;
    const QString failed = pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    // The exception is ignored on purpose of the signature: whatever failed, the block shows the
    // one general text, picked once here.
    settings.errorText = [failed](const std::exception_ptr &) -> std::optional<QString> { return failed; };
    settings.onRetry = std::move(onRetry);
    return loadViewSettings(texts, settings);
}

template<class Item>
QWidget *ruleBlockFace(const QList<Item> &items, bool stale, RuleBlock block, const AppLocalizations &texts,
                       const std::function<QWidget *(const Item &)> &row)
{
    auto *face = new QWidget;
    face->setObjectName(blockName(block) + QStringLiteral("Rows"));
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (items.isEmpty()) {
        // An empty block takes no height and returns before the stale note is considered, so a
        // block without items stays blank even when its list is stale.
        face->setFixedHeight(0);
        return face;
    }
    if (stale && blockShowsStale(block))
        column->addWidget(new StaleListNote(texts, face));
    for (const Item &item : items)
        column->addWidget(row(item));
    return face;
}

// One block of the tab: its own view over the list, its rows, and its
// Retry reloading that list.
template<class Item, class P>
void addRuleBlock(QVBoxLayout *column, ProviderContainer &container, const AppLocalizations &texts, RuleBlock block,
                  const P &provider, QList<Item> (*pick)(const QList<Item> &, RuleBlock),
                  std::function<QWidget *(const Item &)> row)
{
    // The callbacks outlive this call, so they keep plain pointers to the container and the
    // provider. Both must live longer than the view; the providers passed in below are
    // namespace-scope objects.
    ProviderContainer *c = &container;
    const P *held = &provider;
    auto *view = new AsyncValueView<QList<Item>>(
        [block, texts, pick, row](const QList<Item> &items, bool stale) {
            // pick runs again for each value delivered, so an item whose block has changed moves
            // at the next reload.
            return ruleBlockFace<Item>(pick(items, block), stale, block, texts, row);
        },
        ruleBlockSettings(texts, [c, held] { c->invalidate(*held); }));
    view->setObjectName(blockName(block));
    column->addWidget(view);
    bindAsyncValue(view, container, provider);
}

// A coroutine with its parameters by value: the tier is copied into the frame, so the delete can
// go on after the row that started it has been rebuilt or destroyed. deleteRuleAction works the
// same way.
QCoro::Task<> deleteTierAction(ProviderContainer *container, BonusTier tier)
{
    co_await deleteBonusTier(*container, tier);
}

QCoro::Task<> deleteRuleAction(ProviderContainer *container, ViolationRule rule)
{
    co_await deleteViolationRule(*container, rule);
}

}  // namespace

QWidget *bonusTierRow(QWidget *context, ProviderContainer &container, const BonusTier &tier)
{
    const AppLocalizations texts = appTextsOf(container);
    const RuleRowFace face = bonusTierRowFace(texts, tier);
    ProviderContainer *c = &container;
    // The edit callback is stored in the card, so it watches the context through a QPointer and
    // does nothing once that widget is gone.
    QPointer<QWidget> owner(context);
    RuleRowCard::Settings settings{face.title, face.subtitle, face.amountText, face.amountColour, tier.isActive,
                                   tier.isSystem, [owner, c, tier] {
                                       if (owner)
                                           openBonusTierForm(owner, *c, tier);
                                   }, {}};
    // A system tier gets no onDelete at all. The tier is captured by value because the reference
    // belongs to a list that a reload may replace.
    if (!tier.isSystem)
        settings.onDelete = [c, tier] { return deleteTierAction(c, tier); };
    auto *card = new RuleRowCard(settings, texts);
    card->setObjectName(QStringLiteral("tierRow-") + tier.id);
    return card;
}

QWidget *violationRuleRow(QWidget *context, ProviderContainer &container, const ViolationRule &rule)
{
    const AppLocalizations texts = appTextsOf(container);
    const RuleRowFace face = violationRuleRowFace(texts, rule);
    ProviderContainer *c = &container;
    QPointer<QWidget> owner(context);
    RuleRowCard::Settings settings{face.title, face.subtitle, face.amountText, face.amountColour, rule.isActive,
                                   rule.isSystem, [owner, c, rule] {
                                       if (owner)
                                           openViolationRuleForm(owner, *c, rule);
                                   }, {}};
    // As with the tiers, a system rule is left without a delete action and the rule is copied into
    // the callback.
    if (!rule.isSystem)
        settings.onDelete = [c, rule] { return deleteRuleAction(c, rule); };
    auto *card = new RuleRowCard(settings, texts);
    card->setObjectName(QStringLiteral("ruleRow-") + rule.id);
    return card;
}

BonusPenaltyTab::BonusPenaltyTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("bonusPenaltyTab"));
    const AppLocalizations &t = m_texts;
    ProviderContainer *c = &container;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(10);

    // Binds the tier list to a block. It captures t by reference, which is fine because it is
    // called within the constructor and addRuleBlock copies the texts into its own callback.
    const auto tierBlock = [this, c, &t, column](RuleBlock block) {
        addRuleBlock<BonusTier>(column, *c, t, block, bonusTiersProvider, &tiersInBlock,
                                [this, c](const BonusTier &tier) { return bonusTierRow(this, *c, tier); });
    };
    const auto ruleBlock = [this, c, &t, column](RuleBlock block) {
        addRuleBlock<ViolationRule>(column, *c, t, block, violationRulesProvider, &rulesInBlock,
                                    [this, c](const ViolationRule &rule) { return violationRuleRow(this, *c, rule); });
    };

    // Shared by both add buttons, whose callbacks may be called long after the constructor has
    // returned.
    QPointer<BonusPenaltyTab> self(this);
    auto *addReward = new IconLabelAction(pickText(t, QStringLiteral("Thêm thưởng"), QStringLiteral("Add reward")),
                                          AppIcon::plus, [self, c] {
                                              if (self)
                                                  openAddRewardPenaltyForm(self, *c, QStringLiteral("BONUS"));
                                          });
    addReward->setObjectName(QStringLiteral("addReward"));
    column->addWidget(new RuleSectionHeader(pickText(t, QStringLiteral("Thưởng"), QStringLiteral("Rewards")), {addReward}));
    // The order of these calls is the order on screen. The Rewards section mixes both lists: tiers
    // first, then the custom rewards from the rules list.
    tierBlock(RuleBlock::rewardTiers);
    ruleBlock(RuleBlock::customRewards);

    auto *addPenalty = new IconLabelAction(pickText(t, QStringLiteral("Thêm phạt"), QStringLiteral("Add penalty")),
                                           AppIcon::plus, [self, c] {
                                               if (self)
                                                   openAddRewardPenaltyForm(self, *c, QStringLiteral("PENALTY"));
                                           });
    addPenalty->setObjectName(QStringLiteral("addPenalty"));
    column->addWidget(new RuleSectionHeader(pickText(t, QStringLiteral("Phạt"), QStringLiteral("Penalties")), {addPenalty}));
    // System rules come before the store's own ones, and the penalty tiers, which come from the
    // other list, close the section.
    ruleBlock(RuleBlock::systemRules);
    ruleBlock(RuleBlock::customPenalties);
    tierBlock(RuleBlock::penaltyTiers);

    QLabel *note = plainLabel(
        pickText(t,
                 QStringLiteral("Khoản thưởng/phạt tự thêm (mã \"Khác\") hệ thống KHÔNG tự đếm — số lần do quản lý ghi "
                                "tay ở màn Kỳ lương."),
                 QStringLiteral("Custom rewards/penalties (\"Other\" code) are never counted automatically — record "
                                "their counts manually on the Pay periods screen.")),
        12, 400, palette::muted, content);
    note->setObjectName(QStringLiteral("bonusPenaltyNote"));
    note->setWordWrap(true);
    column->addWidget(note);
    // The stretch takes up the spare height, so short or empty blocks stay at the top and are not
    // spread over the tab.
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plainVerticalScroll(content, QStringLiteral("bonusPenaltyScroll")));
}

}  // namespace quoven
