/*
 * Loading finishes before the call returns, so the empty handle already counts as complete.
 */
#include "data/EditorStrategy.h"

WaitHandle EditorStrategy::DownloadSavedGame()
{
    RestoreFromFile();
    return {};
}
