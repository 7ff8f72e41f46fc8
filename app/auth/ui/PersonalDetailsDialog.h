#pragma once

#include "staff/OwnEmployee.h"

#include <QPointer>
#include <QWidget>

namespace quoven {

class AppNoticeBanner;
class AppTextField;
class PrimaryButton;
class ProgressRing;
class ProviderContainer;

// The owner's phone, national ID and permanent address, which support uses
// to verify the owner on the hotline. Save sends all three, trimmed.
class PersonalDetailsDialog : public QWidget
{
    Q_OBJECT
public:
    PersonalDetailsDialog(ProviderContainer &container, Employee record, QWidget *parent = nullptr);

    AppTextField *phoneField() const { return m_phone; }
    AppTextField *nationalIdField() const { return m_nationalId; }
    AppTextField *addressField() const { return m_address; }
    AppNoticeBanner *incompleteNotice() const { return m_incomplete; }
    PrimaryButton *saveButton() const { return m_save; }
    // The ring Save shows while saving (none otherwise).
    ProgressRing *saveRing() const;
    bool isSaving() const { return m_saving; }

    // Any field differs from the record (exact, untrimmed comparison).
    bool hasPersonalDetailsChanges() const;
    void savePersonalDetails();

private:
    void refresh();

    ProviderContainer &m_container;
    Employee m_record;
    AppTextField *m_phone = nullptr;
    AppTextField *m_nationalId = nullptr;
    AppTextField *m_address = nullptr;
    AppNoticeBanner *m_incomplete = nullptr;
    PrimaryButton *m_save = nullptr;
    bool m_saving = false;
};

}  // namespace quoven
