/*
 * Takes a snapshot of the processor, system, host name and mounted volumes as Qt reports them,
 * with nothing kept between calls.
 */
#include "musical_ui/SystemFacts.h"

#include <QStorageInfo>
#include <QSysInfo>

namespace vell {

SystemFacts SystemFacts::Current()
{
    SystemFacts facts;
    facts.cpuArchitecture = QSysInfo::currentCpuArchitecture().toLocal8Bit().toStdString();
    facts.productType = QSysInfo::prettyProductName().toLocal8Bit().toStdString();
    facts.kernelType = QSysInfo::kernelType().toLocal8Bit().toStdString();
    facts.kernelVersion = QSysInfo::kernelVersion().toLocal8Bit().toStdString();
    facts.hostName = QSysInfo::machineHostName().toLocal8Bit().toStdString();
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        // A volume that is not ready, such as a drive without a medium, has no usable sizes.
        if (!storage.isValid() || !storage.isReady())
            continue;
        // The available bytes are those the current user may fill, which can be fewer than the
        // free ones.
        facts.volumes.push_back({storage.name().toLocal8Bit().toStdString(),
                                 storage.rootPath().toLocal8Bit().toStdString(),
                                 storage.fileSystemType().toStdString(), storage.bytesAvailable(),
                                 storage.bytesTotal()});
    }
    return facts;
}

} // namespace vell
