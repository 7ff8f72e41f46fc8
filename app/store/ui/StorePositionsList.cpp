/*
 * Fills the widget with one bound view of the positions provider. The constructor does all the
 * work: it builds the view from the provider's present value, then binds it to the same provider
 * so that later values are drawn too. A press on a row goes through a guarded pointer to the
 * callback the owner supplied, and Retry invalidates the provider.
 */
#include "store/ui/StorePositionsList.h"

#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "staff/Positions.h"
#include "store/ui/SettingsMenuRow.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AsyncValueView.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

StorePositionsList::StorePositionsList(ProviderContainer &container, OpenPermissions openPermissions, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_open(std::move(openPermissions))
{
    setObjectName(QStringLiteral("storePositionsList"));
    const AppLocalizations t = appTextsOf(container);
    ProviderContainer *c = &container;
    AsyncViewSettings settings;
    settings.fallbackErrorText = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    // The exception is ignored, so each failure shows the same sentence, in the language read at
    // construction.
    settings.errorText = [t](const std::exception_ptr &) -> std::optional<QString> {
        return pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    };
    settings.onRetry = [c] { c->invalidate(positionsProvider); };
    // The row lambdas hold this guarded pointer instead of a bare this: it turns null when the
    // list is destroyed, and a late press then does nothing.
    const QPointer<StorePositionsList> self(this);
    auto *view = asyncValueView<QList<Position>>(
        container.read(positionsProvider),
        [self, t](const QList<Position> &positions, bool) -> QWidget * {
            if (positions.isEmpty()) {
                QLabel *empty = plainLabel(pickText(t, QStringLiteral("Chưa có vị trí"), QStringLiteral("No positions yet")),
                                           14, 500, palette::muted);
                empty->setObjectName(QStringLiteral("positionsEmpty"));
                empty->setAlignment(Qt::AlignCenter);
                empty->setMinimumHeight(80);
                return empty;
            }
            QList<QWidget *> rows;
            for (const Position &position : positions) {
                const QString id = position.id;
                const QString name = position.name;
                auto *row = new SettingsMenuRow(QStringLiteral("lock"), name, [self, id, name] {
                    if (self && self->m_open)
                        self->m_open(self, id, name);
                });
                // The id keeps the object names apart even when two positions share a name.
                row->setObjectName(QStringLiteral("positionRow-") + id);
                rows << row;
            }
            return settingsMenuCard(rows);
        },
        loadViewSettings(t, settings), this);
    bindAsyncValue(view, container, positionsProvider);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
}

}  // namespace quoven
