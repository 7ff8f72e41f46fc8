#pragma once

#include "core/state/Providers.h"
#include "menu/SignatureRecords.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace quoven {

template<class T>
class ReportAsyncView;

// The "what customers see" block of the signature tab: the dishes shown now
// with the picks that are not, the server's auto picks with their figures,
// and the dishes worth pushing to clear stock; a Pin button on a suggestion
// hands it to the tab.
class CustomersSeePanel final : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        QStringList picks;
        QStringList currentPicks;
        int limit = 6;
        QHash<QString, QString> itemNames;
    };
    using PinAction = std::function<void(const QString &id, const QString &name)>;

    CustomersSeePanel(ProviderContainer &container, Inputs inputs, PinAction pinAction, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);

private:
    QWidget *build(const SignatureReport &report);
    QWidget *shownSection(const SignatureReport &report, const QHash<QString, QString> &names);
    QWidget *autoSection(const SignatureReport &report);
    QWidget *clearanceSection(const SignatureReport &report);
    QWidget *pinControl(const QString &id, const QString &name);

    ProviderContainer &m_container;
    Inputs m_inputs;
    PinAction m_pinAction;
    AsyncValue<SignatureReport> m_report;
    ReportAsyncView<SignatureReport> *m_view = nullptr;
};

}  // namespace quoven
