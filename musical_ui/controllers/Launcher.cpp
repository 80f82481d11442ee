/*
 * Starts the application: it loads the settings, locates the show, opens the main controller on it
 * and ties that controller's closing and saving to the close query. Closing asks the query first;
 * a completed save lets it finish the close, and a failed save cancels it. A change log version
 * error during the launch is kept as a flag and shown in a dialog, so the caller must check
 * LaunchFailed after construction.
 */
#include "musical_ui/controllers/Launcher.h"

#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowLocator.h"
#include "musical_ui/StartupTrace.h"
#include "musical_ui/WebServiceSettings.h"
#include "musical_ui/controllers/CloseQuery.h"
#include "musical_ui/controllers/MusicalMainController.h"
#include "vell_ui/DialogController.h"

#include "vell_core/ChangeLogVersionError.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlApplicationEngine>

namespace vell::qt {

namespace {

constexpr int kErrorDialog = 0;
constexpr char kDemoShow[] = "demo-show/Demo Show";

} // namespace

Launcher::Launcher(QQmlApplicationEngine* engine, std::unique_ptr<PlayerFactory> productDescription,
                   const QString& commandLineShow, QObject* parent)
    : QObject(parent), closeQuery_(std::make_unique<CloseQuery>(engine)),
      productDescription_(std::move(productDescription)), engine_(engine)
{
    const std::string dataFolder = productDescription_->GetDataFolder();
    WebServiceSettings::Load(dataFolder);
    const QString bundledShow = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kDemoShow));
    showFolder_ = ShowLocator(commandLineShow, QString::fromStdString(dataFolder), bundledShow).Locate();
    StartupTrace::Mark("show located");
    productDescription_->StartSlowLoads();
    try {
        // Needs closeQuery_, engine_ and showFolder_ to be set already. Only the version error is
        // handled here; any other exception leaves the constructor, and no Launcher exists then.
        LaunchPmMainController();
    } catch (const CL::ChangeLogVersionError& e) {
        launchFailed_ = true;
        ShowErrorDialog_(std::string("Loading show edits failed with the following error: ") + e.what() +
                             ". \n\nBecause the error is related to log versioning, you may be able to fix this "
                             "issue by downloading the latest version of the application from the VELL website.",
                         "Loading Edits Failed");
    }
}

Launcher::~Launcher() = default;

bool Launcher::LaunchFailed() const
{
    return launchFailed_;
}

// The previous show is shut down before the next one opens.
void Launcher::LaunchPmMainController()
{
    // Without this reset the new controller would be built while the old one is still alive, since
    // the assignment destroys the old one only after make_unique returns.
    mainController_.reset();
    mainController_ = std::make_unique<MusicalMainController>(engine_, productDescription_.get(), showFolder_);
    connect(mainController_.get(), &MusicalMainController::Closing, this, &Launcher::ClosingSaveQuery);
    connect(mainController_.get(), &MusicalMainController::SaveCompleted, this, &Launcher::CloseAfterSave);
    connect(mainController_.get(), &MusicalMainController::SaveFailed, closeQuery_.get(), &CloseQuery::NegateClose);
}

void Launcher::ClosingSaveQuery()
{
    closeQuery_->Ask(mainController_.get());
}

void Launcher::CloseAfterSave()
{
    closeQuery_->CloseAfterSave();
}

void Launcher::ShowErrorDialog_(const std::string& text, const std::string& title)
{
    // Kept in a member so that the dialog outlives this call. It gets no window object, because a
    // failed launch leaves no main window to attach it to.
    errorDialog_ = std::make_unique<DialogController>(text, title, kErrorDialog, nullptr, engine_);
}

} // namespace vell::qt
