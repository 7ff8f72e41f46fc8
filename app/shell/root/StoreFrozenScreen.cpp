#include "shell/root/StoreFrozenScreen.h"

#include "auth/AuthController.h"
#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/refresh/DetachedTask.h"
#include "shell/root/RootLog.h"
#include "store/StoreDeletionState.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/Buttons.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

QLabel *centredLabel(QWidget *parent, double px, int weight)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(int(px));
    font.setWeight(weight >= 700 ? QFont::Bold : weight >= 600 ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    return label;
}

QString daysLeftText(const AppLocalizations &texts, int days)
{
    if (days < 1)
        return pickText(texts, QStringLiteral("Còn chưa đầy 1 ngày để đổi ý"),
                        QStringLiteral("Less than 1 day left to change your mind"));
    return pickText(texts, QStringLiteral("Còn %1 ngày để đổi ý").arg(days),
                    QStringLiteral("%1 days left to change your mind").arg(days));
}

QCoro::Task<> runRestore(QPointer<StoreFrozenScreen> screen, ProviderContainer *container,
                         std::shared_ptr<ApiClient> client, QString path)
{
    bool ok = false;
    try {
        co_await client->del(path);
        ok = true;
    } catch (const std::exception &error) {
        qCInfo(lcRoot).noquote() << "[root] không khôi phục được quán: " + errorTypeName(error);
    }
    if (!screen)
        co_return;
    if (ok)
        container->invalidate(storeDeletionStateProvider);
    screen->restoreFinished(ok);
}

}  // namespace

StoreFrozenScreen::StoreFrozenScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("storeFrozenScreen"));
    const AppLocalizations texts = appTextsOf(container);
    auto *outer = new QVBoxLayout(this);
    auto *column = new QWidget(this);
    column->setMaximumWidth(520);
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(12);

    auto *title = centredLabel(column, 24, 700);
    title->setText(pickText(texts, QStringLiteral("Quán đang chờ xoá"), QStringLiteral("Store pending deletion")));
    layout->addWidget(title);
    m_days = centredLabel(column, 18, 600);
    m_days->setObjectName(QStringLiteral("store-frozen-days"));
    QPalette red = m_days->palette();
    red.setColor(QPalette::WindowText, palette::errorText);
    m_days->setPalette(red);
    layout->addWidget(m_days);
    auto *paused = centredLabel(column, 14, 500);
    paused->setText(pickText(texts,
                             QStringLiteral("Bảng điều khiển đã tạm ngưng. Bấm Khôi phục để dùng lại quán như trước."),
                             QStringLiteral("The dashboard is paused. Tap Restore to use the store as before.")));
    layout->addWidget(paused);
    m_failure = centredLabel(column, 14, 500);
    m_failure->setObjectName(QStringLiteral("store-frozen-failure"));
    m_failure->setPalette(red);
    m_failure->setText(pickText(texts, QStringLiteral("Không khôi phục được. Kiểm tra mạng rồi thử lại."),
                                QStringLiteral("Could not restore. Check your connection and try again.")));
    m_failure->hide();
    layout->addWidget(m_failure);

    m_restore = new AccentButton(pickText(texts, QStringLiteral("Khôi phục quán"), QStringLiteral("Restore store")),
                                 [this] { restoreStore(); }, column);
    m_restore->setObjectName(QStringLiteral("store-frozen-restore"));
    layout->addWidget(m_restore);
    ProviderContainer *c = &container;
    m_signOut = new SecondaryButton(
        pickText(texts, QStringLiteral("Đăng xuất"), QStringLiteral("Sign out")),
        [c] {
            std::shared_ptr<AuthController> controller = c->read(authControllerProvider);
            runDetached([controller]() { return controller->signOut(); }, QStringLiteral("[root] đăng xuất"));
        },
        column);
    m_signOut->setObjectName(QStringLiteral("store-frozen-sign-out"));
    layout->addWidget(m_signOut);

    outer->addStretch();
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch();

    watch(this, container, storeDeletionStateProvider, [this](const AsyncValue<StoreDeletionState> &value) {
        const AppLocalizations current = appTextsOf(m_container);
        // Left out while a reload runs without an error.
        m_days->setVisible(!(value.isLoading && !value.error));
        m_days->setText(daysLeftText(current, value.value ? value.value->daysLeft : 0));
    });
}

void StoreFrozenScreen::setBusy(bool busy)
{
    m_busy = busy;
    const AppLocalizations texts = appTextsOf(m_container);
    m_restore->setText(busy ? pickText(texts, QStringLiteral("Đang khôi phục…"), QStringLiteral("Restoring…"))
                            : pickText(texts, QStringLiteral("Khôi phục quán"), QStringLiteral("Restore store")));
    m_restore->setEnabled(!busy);
    m_signOut->setEnabled(!busy);
}

void StoreFrozenScreen::restoreFinished(bool ok)
{
    m_failure->setVisible(!ok);
    setBusy(false);
}

void StoreFrozenScreen::restoreStore()
{
    if (m_busy)
        return;
    setBusy(true);
    m_failure->hide();
    const QString storeId = m_container.read(currentStoreIdProvider);
    runRestore(QPointer<StoreFrozenScreen>(this), &m_container, m_container.read(apiClientProvider),
               apiPath({u"stores", storeId, u"deletion"}));
}

}  // namespace quoven
