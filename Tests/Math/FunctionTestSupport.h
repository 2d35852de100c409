// Seams for the function-object tests: functions that count their deletions, and a record writer
// that builds documents (also damaged ones) item by item.
#pragma once

#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/Serialization/IDataStream.h"

#include <functional>
#include <utility>

namespace PellixTest
{

// Returns a fixed value; adds one to *deletions when destroyed. Not creatable by type.
class CTrackedFunction : public virtual Pellix::Math::IFunction
{
public:
	CTrackedFunction(float value, int* deletions) : m_Value(value), m_Deletions(deletions) {}
	~CTrackedFunction() override { ++*m_Deletions; }

	bool Serialize(Pellix::Serialization::IWriteDataStream&) const override { return true; }
	const char* GetClassID() const override { return nullptr; }
	float Evaluate(float) const override { return m_Value; }
	Pellix::Math::IFunction* Clone() const override { return new CTrackedFunction(m_Value, m_Deletions); }
	bool DeSerialize(const Pellix::Serialization::IReadDataStream&) override { return true; }

private:
	float m_Value;
	int* m_Deletions;
};

class CTrackedBinaryFunction : public virtual Pellix::Math::IBinaryFunction
{
public:
	CTrackedBinaryFunction(float value, int* deletions) : m_Value(value), m_Deletions(deletions) {}
	~CTrackedBinaryFunction() override { ++*m_Deletions; }

	bool Serialize(Pellix::Serialization::IWriteDataStream&) const override { return true; }
	const char* GetClassID() const override { return nullptr; }
	float Evaluate(float, float) const override { return m_Value; }
	Pellix::Math::IBinaryFunction* Clone() const override
	{
		return new CTrackedBinaryFunction(m_Value, m_Deletions);
	}
	bool DeSerialize(const Pellix::Serialization::IReadDataStream&) override { return true; }

private:
	float m_Value;
	int* m_Deletions;
};

// An object value whose content is whatever the function writes.
class CRecord : public virtual Pellix::Serialization::ISerialize
{
public:
	explicit CRecord(std::function<bool(Pellix::Serialization::IWriteDataStream&)> write)
	    : m_Write(std::move(write))
	{
	}
	bool Serialize(Pellix::Serialization::IWriteDataStream& stream) const override { return m_Write(stream); }

private:
	std::function<bool(Pellix::Serialization::IWriteDataStream&)> m_Write;
};

// Looks into an object value with the function instead of reading it into an object.
class CInspector : public virtual Pellix::Serialization::IDeSerialize
{
public:
	explicit CInspector(std::function<bool(const Pellix::Serialization::IReadDataStream&)> read)
	    : m_Read(std::move(read))
	{
	}
	bool DeSerialize(const Pellix::Serialization::IReadDataStream& stream) override { return m_Read(stream); }

private:
	std::function<bool(const Pellix::Serialization::IReadDataStream&)> m_Read;
};

// A typed pointer whose "type" names the given id and whose "content" is empty.
inline CRecord TypedPointerNaming(const char* classID)
{
	return CRecord(
	    [classID](Pellix::Serialization::IWriteDataStream& stream)
	    {
		    bool ok = stream.WriteBool("isNull", false);
		    ok = stream.WriteString("type", classID) && ok;
		    ok = stream.WriteObject("content",
		                            CRecord([](Pellix::Serialization::IWriteDataStream&) { return true; })) &&
		         ok;
		    return ok;
	    });
}

} // namespace PellixTest
