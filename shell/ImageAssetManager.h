#pragma once
#include <string>

// Stand-in until the remote image loader lands: the cache is never filled.
class ImageAssetManager {
public:
    static bool IsExistsInCache(const std::string& url);
};
