/*
 * Lets the owner edit phone, national ID and address and saves them in a detached task. Each edit
 * goes through refresh, which derives the notice, the Save button and the field locks from the
 * current texts and m_saving. Saving trims and checks the texts, locks the form, sends them and
 * reports in a dialog over the window beneath. The form may be closed during the request, so the
 * task holds it weakly and still reports the result if that window remains.
 */
#include "auth/ui/PersonalDetailsDialog.h"

#include "core/refresh/DetachedTask.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Icons.h"
#include "ui/ProgressRing.h"
#include "ui/Validators.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Each limit is used twice, as the field's maximum length and in the check before sending, so both
// change together here.
constexpr int personalPhoneLimit = 32;
constexpr int personalNationalIdLimit = 255;
constexpr int personalAddressLimit = 255;

// A refusal before anything is sent, in a failure dialog.
void refuseDetails(QWidget *form, const AppLocalizations &texts, const QString &message)
{
    // Held weakly because the task is detached from the form: if the form is gone when it runs, no
    // dialog is opened.
    QPointer<QWidget> context(form);
    runDetached(
        [context, texts, message]() -> QCoro::Task<> {
            if (context)
                co_await showResultDialog(context, texts, false, message);
        },
        QStringLiteral("[auth] hồ sơ cá nhân"));
}

}  // namespace

PersonalDetailsDialog::PersonalDetailsDialog(ProviderContainer &container, Employee record, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_record(std::move(record))
{
    setObjectName(QStringLiteral("personalDetailsForm"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *intro = plainLabel(pickText(t, QStringLiteral("Thông tin cá nhân để bộ phận hỗ trợ xác minh danh tính khi bạn gọi hotline."),
                                      QStringLiteral("Personal details so support can verify your identity when you call the hotline.")),
                             12, 400, palette::muted, this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    // Builds one field wired to refresh, so typing in any of them updates the notice and the Save
    // button.
    const auto field = [this, &container](const QString &key, const QString &label, AppIcon icon, int limit,
                                          const QString &text) {
        AppTextField::Settings settings;
        settings.key = key;
        settings.label = label;
        settings.prefixIcon = icon;
        settings.maxLength = limit;
        settings.text = text;
        settings.container = &container;
        settings.onChanged = [this](const QString &) { refresh(); };
        return new AppTextField(settings, this);
    };
    column->addSpacing(14);
    m_phone = field(QStringLiteral("personal-phone"), pickText(t, QStringLiteral("Số điện thoại"), QStringLiteral("Phone number")),
                    AppIcon::phone, personalPhoneLimit, m_record.phone);
    column->addWidget(m_phone);
    column->addSpacing(12);
    m_nationalId = field(QStringLiteral("personal-national-id"),
                         pickText(t, QStringLiteral("Số CCCD/CMND"), QStringLiteral("National ID number")), AppIcon::person,
                         personalNationalIdLimit, m_record.nationalId);
    column->addWidget(m_nationalId);
    column->addSpacing(12);
    m_address = field(QStringLiteral("personal-address"),
                      pickText(t, QStringLiteral("Địa chỉ thường trú"), QStringLiteral("Permanent address")),
                      AppIcon::location, personalAddressLimit, m_record.address);
    column->addWidget(m_address);

    AppNoticeBanner::Settings notice = noticeSettings(
        pickText(t, QStringLiteral("Hãy bổ sung CCCD và địa chỉ thường trú để hỗ trợ xác minh danh tính khi bạn gọi hotline."),
                 QStringLiteral("Please add your national ID and permanent address so support can verify your identity over the hotline.")),
        AppNoticeTone::warning, QStringLiteral("personal-incomplete"),
        pickText(t, QStringLiteral("Chưa đủ thông tin xác minh"), QStringLiteral("Verification details incomplete")));
    m_incomplete = new AppNoticeBanner(notice, this);
    column->addSpacing(10);
    column->addWidget(m_incomplete);

    auto *saveRow = new QWidget(this);
    auto *row = new QHBoxLayout(saveRow);
    row->setContentsMargins(0, 14, 0, 0);
    row->addStretch(1);
    m_save = new PrimaryButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [this] { savePersonalDetails(); },
                               999, false, saveRow);
    m_save->setObjectName(QStringLiteral("personal-save"));
    m_save->setIcon(AppIcon::check);
    row->addWidget(m_save);
    column->addWidget(saveRow);
    // In the profile dialog Save stands with Close in the card's footer, in
    // view while the fields scroll on a short window.
    offerDialogActions(this, {m_save}, saveRow);
    // Must come last: refresh reads the three fields, the notice and the Save button, which are
    // null until created above.
    refresh();
}

ProgressRing *PersonalDetailsDialog::saveRing() const
{
    return m_save->workingRing();
}

bool PersonalDetailsDialog::hasPersonalDetailsChanges() const
{
    // Compares with the record handed to the constructor, so typing a change and then undoing it
    // disables Save again.
    return m_phone->text() != m_record.phone || m_nationalId->text() != m_record.nationalId
        || m_address->text() != m_record.address;
}

void PersonalDetailsDialog::refresh()
{
    // One missing value is enough to show the notice, and blanks count as missing: an address of
    // three spaces trims to nothing. The phone is left out because saving already requires it.
    m_incomplete->setVisible(m_nationalId->text().trimmed().isEmpty() || m_address->text().trimmed().isEmpty());
    m_save->setEnabled(!m_saving && hasPersonalDetailsChanges());
    // While saving, a 14 px ring stands where the check was; the button
    // keeps its width.
    if (m_save->isWorking() != m_saving)
        m_save->setWorking(m_saving, 14);
    for (AppTextField *f : {m_phone, m_nationalId, m_address})
        f->setFieldEnabled(!m_saving);
}

void PersonalDetailsDialog::savePersonalDetails()
{
    // Needed although Save is disabled while saving, because this method is public and is also
    // called by the retry in the failure dialog.
    if (m_saving)
        return;
    const AppLocalizations t = appTextsOf(m_container);
    // What is checked is what is sent: the trimmed texts.
    const QString phone = m_phone->text().trimmed();
    const QString nationalId = m_nationalId->text().trimmed();
    const QString address = m_address->text().trimmed();
    // Only the phone is required. An empty national ID or address is sent as it is, and the notice
    // keeps asking for it.
    if (phone.isEmpty()) {
        refuseDetails(this, t, pickText(t, QStringLiteral("Vui lòng nhập số điện thoại"), QStringLiteral("Please enter a phone number")));
        return;
    }
    // The lengths are those of the trimmed texts, so spaces at the ends do not count against a
    // limit.
    if (const std::optional<QString> tooLong = firstTooLongError(
            t, {{phone, personalPhoneLimit}, {nationalId, personalNationalIdLimit}, {address, personalAddressLimit}})) {
        refuseDetails(this, t, *tooLong);
        return;
    }
    // The outcome shows over the window under the profile dialog, which may
    // be closed by then.
    DialogRoute *route = DialogRoute::enclosing(this);
    // Without an enclosing dialog route, or when the route has no parent, the form itself carries
    // the result. The weak pointer covers a window that is closed during the request.
    QPointer<QWidget> root = route && route->parentWidget() ? route->parentWidget() : static_cast<QWidget *>(this);
    QPointer<PersonalDetailsDialog> self(this);
    // The task uses the container after the form may be gone, so the container has to outlive the
    // save.
    ProviderContainer *c = &m_container;
    // Set before refresh, which then locks the fields. The texts being sent and those on screen
    // stay the same until the answer.
    m_saving = true;
    refresh();
    runDetached(
        [self, root, c, phone, nationalId, address]() -> QCoro::Task<> {
            // The outcome is carried out of the try in a flag because C++ does not allow co_await
            // inside a catch handler, and the failure dialog has to be awaited.
            bool saved = false;
            try {
                co_await updateOwnEmployee(*c, phone, nationalId, address);
                saved = true;
            } catch (...) {
            }
            const AppLocalizations texts = appTextsOf(*c);
            if (self) {
                // Cleared before any dialog opens. The retry calls savePersonalDetails from the
                // failure dialog, and with m_saving still true it would return at once.
                self->m_saving = false;
                self->refresh();
            }
            if (saved) {
                // Done even if the form and the window are gone, so that the saved employee is
                // read again wherever the provider is used.
                c->invalidate(ownEmployeeProvider);
                if (root)
                    co_await showSuccessDialog(root, texts);
            } else if (root) {
                // Named first: GCC 12 destroys a capturing lambda that is a
                // temporary of a co_await expression twice.
                std::function<void()> retry = [self] {
                    // A retry reads and checks the fields afresh, so corrections made in the
                    // meantime are sent. Once the form is closed it does nothing.
                    if (self)
                        self->savePersonalDetails();
                };
                co_await showResultDialog(root, texts, false, std::nullopt, std::move(retry));
            }
        },
        QStringLiteral("[auth] lưu hồ sơ cá nhân"));
}

}  // namespace quoven
