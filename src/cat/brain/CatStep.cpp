/*
 * Copies several step sequences, in argument order, into one owned list.
 */
#include "cat/brain/CatStep.h"

StepList joined(std::initializer_list<std::span<const CatStep>> parts)
{
    StepList list;
    for (std::span<const CatStep> part : parts)
        list.insert(list.end(), part.begin(), part.end());
    return list;
}
