#include "shell/ImageAssetManager.h"

bool ImageAssetManager::IsExistsInCache(const std::string&) { return false; }
