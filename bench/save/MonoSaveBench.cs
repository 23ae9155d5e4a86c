// The platform serializer's side of the save benchmark: the same fresh record (8 forms, 50 zeros
// in each star list, an empty BestTime) serialized and deserialized with BinaryFormatter.
// Prints "encode_us=<median> decode_us=<median>", each the median of per-batch averages.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class MonoSaveBench
{
    static PlayerDataSerializeable FreshRecord()
    {
        var r = new PlayerDataSerializeable();
        r.TotalCoin = 100;
        r.totalLightBombCount = 100;
        r.NitrosCount = 0;
        r.CurrentSelectedCharacter = 3;
        r.StarsList = new List<int>();
        for (int i = 0; i < 50; i++) r.StarsList.Add(0);
        r.StarsListMultiplayer = new List<int>();
        for (int i = 0; i < 50; i++) r.StarsListMultiplayer.Add(0);
        r.PlayersList = new List<SCPlayerDataContainer>();
        string[] names = { "Airplan", "Bike", "Boat", "Car", "Firebrigade", "Policevan", "Snowblower", "Tank" };
        for (int form = 1; form <= 8; form++)
        {
            r.PlayersList.Add(new SCPlayerDataContainer {
                ID = form, Name = names[form - 1], Speed = 20.0f + form, Aispeed = 18.0f + form,
                UnlockPrice = 1000 * form, UpgradePrice = 250 * form, UpgradeLevel = 1, ZoomValue = 5,
                Accelration = 1.5f, Range = 10.0f, ZoomIndex = form - 1, Accuracy = 0.8f, isLocked = form > 1,
            });
        }
        r.BestTime = new List<float>();
        r.playerAwatarId = 1;
        return r;
    }

    static double Median(List<double> values)
    {
        values.Sort();
        int n = values.Count;
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    static double Measure(Action operation, int batches, int perBatch)
    {
        for (int i = 0; i < perBatch * 5; i++) operation();  // warm the JIT and the formatter's caches
        var perOperation = new List<double>();
        var clock = new Stopwatch();
        for (int b = 0; b < batches; b++)
        {
            clock.Restart();
            for (int i = 0; i < perBatch; i++) operation();
            clock.Stop();
            perOperation.Add(clock.Elapsed.TotalMilliseconds * 1000.0 / perBatch);
        }
        return Median(perOperation);
    }

    public static int Main(string[] args)
    {
        int batches = args.Length > 0 ? int.Parse(args[0]) : 15;
        int perBatch = args.Length > 1 ? int.Parse(args[1]) : 400;
        var record = FreshRecord();
        var formatter = new BinaryFormatter();
        byte[] bytes;
        using (var stream = new MemoryStream()) { formatter.Serialize(stream, record); bytes = stream.ToArray(); }
        double encode = Measure(() => { var s = new MemoryStream(); formatter.Serialize(s, record); }, batches, perBatch);
        double decode = Measure(() => { formatter.Deserialize(new MemoryStream(bytes)); }, batches, perBatch);
        Console.WriteLine(string.Format(System.Globalization.CultureInfo.InvariantCulture,
            "encode_us={0:F3} decode_us={1:F3} bytes={2}", encode, decode, bytes.Length));
        return 0;
    }
}
