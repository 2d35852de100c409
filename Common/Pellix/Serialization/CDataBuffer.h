// One typed value of the memory store, serializable as "type" and "value" and creatable through the
// object factory under its own class id.
#pragma once

#include <cstdint>

#include "Pellix/Serialization/IDataHolder.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/Serialization/TDataBufferValue.h"

namespace Pellix
{
namespace Serialization
{

class CMemDataObject;

class CDataBuffer : public virtual IDataHolder, public virtual ITypeSerializable
{
public:
	// "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}", the id under which the factory creates buffers.
	static const char* GetStaticClassID();

	// A buffer of byteCount zeroed bytes and no kind yet; stores and the factory use 0.
	explicit CDataBuffer(std::uint64_t byteCount = 0);
	CDataBuffer(const CDataBuffer&) = delete;
	CDataBuffer& operator=(const CDataBuffer&) = delete;
	~CDataBuffer() override;

	bool GetBool(bool& value) const override;
	bool GetInt(int& value) const override;
	bool GetFloat(float& value) const override;
	bool GetDouble(double& value) const override;
	bool GetString(char*& value) const override;
	bool GetData(unsigned char*& data, int& size) const override;
	bool GetObject(IDeSerialize& object) const override;

	bool SetBool(const bool& value) override;
	bool SetInt(const int& value) override;
	bool SetFloat(const float& value) override;
	bool SetDouble(const double& value) override;
	bool SetString(const char* value) override;
	bool SetData(const unsigned char* data, int size) override;
	// Serializes the object into a new nested memory store at once; always reports success.
	bool SetObject(const ISerialize& object) override;

	bool EqualsBool(const bool& value) const;
	bool EqualsInt(const int& value) const;
	bool EqualsFloat(const float& value) const;
	bool EqualsDouble(const double& value) const;
	bool EqualsString(const char* value) const;
	bool EqualsData(const unsigned char* data, int size) const;

	bool Serialize(IWriteDataStream& stream) const override;
	bool DeSerialize(const IReadDataStream& stream) override;
	const char* GetClassID() const override;

private:
	TDataBufferValue<CMemDataObject> m_Value;
};

} // namespace Serialization
} // namespace Pellix
