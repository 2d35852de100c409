// One typed value (bool, int, float, double, string, data or object) held apart from any stream;
// the getters are strict about the kind that was stored.
#pragma once

#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

// A getter fails (false, out-argument unchanged) unless the held value is of its kind.
class IConstDataHolder
{
public:
	virtual bool GetBool(bool& value) const = 0;
	virtual bool GetInt(int& value) const = 0;
	virtual bool GetFloat(float& value) const = 0;
	virtual bool GetDouble(double& value) const = 0;
	// A new copy allocated with new[], or null for a null text.
	virtual bool GetString(char*& value) const = 0;
	// A new copy allocated with new[] and its size, or null and 0 when no bytes are held.
	virtual bool GetData(unsigned char*& data, int& size) const = 0;
	virtual bool GetObject(IDeSerialize& object) const = 0;
	virtual ~IConstDataHolder() = default;
};

// Each setter replaces the held value and its kind completely.
class IDataHolder : public virtual IConstDataHolder
{
public:
	virtual bool SetBool(const bool& value) = 0;
	virtual bool SetInt(const int& value) = 0;
	virtual bool SetFloat(const float& value) = 0;
	virtual bool SetDouble(const double& value) = 0;
	virtual bool SetString(const char* value) = 0;
	virtual bool SetData(const unsigned char* data, int size) = 0;
	virtual bool SetObject(const ISerialize& object) = 0;
};

} // namespace Serialization
} // namespace Pellix
