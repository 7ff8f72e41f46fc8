#pragma once

#include "core/texts/AppTexts.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace quoven {

class AccentButton;
class AppTextField;
class LabeledSwitch;
class ProviderContainer;
class SecondaryButton;
struct PayrollSettings;

// The store's payroll rules: the standard work days, the paid-leave rule
// and the late-arrival charge with its grace minutes, all saved by one Save
// (three writes in order, then the settings read again). Save stays off
// until the settings have loaded once, so a failed load never writes the
// starting values over the store's.
class PayrollSettingsPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit PayrollSettingsPanel(ProviderContainer &container, QWidget *parent = nullptr);

    // Reads the settings again (the failure line's Retry).
    void load();
    // The Save: nothing while a save runs, before a load succeeded, or while
    // the work days do not read as 1 to 31 (the field says so).
    void save();

    bool isSaving() const { return m_saving; }
    bool hasLoaded() const { return m_loaded; }
    QString lateStart() const { return m_lateStart; }

private:
    friend struct PayrollSettingsFlow;

    void applyLoaded(const PayrollSettings &settings);
    void applyLoadFailure(const QString &sentence);
    void applySaved(const PayrollSettings &settings);
    void setSaving(bool saving);
    void setLateStart(const QString &lateStart);
    void refresh();

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_saving = false;
    bool m_workDaysEdited = false;
    bool m_graceEdited = false;
    bool m_paidLeaveRule = false;
    QString m_lateStart;

    AppTextField *m_workDays = nullptr;
    AccentButton *m_save = nullptr;
    LabeledSwitch *m_paidLeave = nullptr;
    LabeledSwitch *m_late = nullptr;
    QLabel *m_lateHint = nullptr;
    QWidget *m_graceBlock = nullptr;
    AppTextField *m_grace = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_failureText = nullptr;
};

}  // namespace quoven
