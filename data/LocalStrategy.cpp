/*
 * The record is loaded before sign-in is watched; neither step is awaited.
 */
#include "data/LocalStrategy.h"

WaitHandle LocalStrategy::DownloadSavedGame()
{
    RestoreFromFile();
    SubscribeToUserLoginSucceed();
    return {};
}
