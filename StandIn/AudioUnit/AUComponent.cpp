/*
 * Reads and writes an instance's plug-in object through its atomic storage slot, ignoring a null
 * instance.
 */
#include "StandIn/AudioUnit/AUComponent.h"

void SetComponentInstanceStorage(AUComponentInstance* instance, void* storage)
{
	if (instance != nullptr)
		instance->m_Storage.store(storage);
}

void* GetComponentInstanceStorage(AUComponentInstance* instance)
{
	return instance != nullptr ? instance->m_Storage.load() : nullptr;
}
