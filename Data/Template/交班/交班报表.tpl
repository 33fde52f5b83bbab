<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page width="210" height="148.5" orientation="portrait" margin-left="8" margin-top="6" margin-right="8" margin-bottom="5" offset-x="0" offset-y="0"/>
  <band type="page-header" height="23">
    <text name="txtTitle" x="0" y="0" width="194" height="9" font="AR PL UMing CN" size="16" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true">交班报表</text>
    <text name="txtPayee" x="0" y="10" width="70" height="5.5" color="#1f3a68" valign="middle" shrink="true">收款人：[s.Payee]</text>
    <text name="txtSpan" x="70" y="10" width="124" height="5.5" color="#1f3a68" align="right" valign="middle" shrink="true">时段：[s.Begin] 至 [s.End]</text>
    <text name="lblIndex" x="0" y="17" width="10" height="6" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">序号</text>
    <text name="lblReceiptNO" x="10" y="17" width="30" height="6" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">收据编号</text>
    <text name="lblReceiptDate" x="40" y="17" width="36" height="6" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">开单时间</text>
    <text name="lblRoomNo" x="76" y="17" width="18" height="6" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">房号</text>
    <text name="lblCharge" x="94" y="17" width="24" height="6" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">房费</text>
    <text name="lblDeposit" x="118" y="17" width="24" height="6" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">押金</text>
    <text name="lblTotal" x="142" y="17" width="24" height="6" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">合计</text>
    <text name="lblMissing" x="166" y="17" width="28" height="6" size="8.5" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">此前缺号</text>
  </band>
  <band type="detail" height="5.5">
    <text name="txtIndex" x="0" y="0" width="10" height="5.5" size="8.5" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">[d.Index]</text>
    <text name="txtReceiptNO" x="10" y="0" width="30" height="5.5" size="8.5" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">[d.ReceiptNO]</text>
    <text name="txtReceiptDate" x="40" y="0" width="36" height="5.5" size="8.5" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">[d.ReceiptDate]</text>
    <text name="txtRoomNo" x="76" y="0" width="18" height="5.5" size="8.5" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">[d.RoomNo]</text>
    <text name="txtCharge" x="94" y="0" width="24" height="5.5" size="8.5" align="right" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.Charge]</text>
    <text name="txtDeposit" x="118" y="0" width="24" height="5.5" size="8.5" align="right" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.Deposit]</text>
    <text name="txtTotal" x="142" y="0" width="24" height="5.5" size="8.5" align="right" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.Total]</text>
    <text name="txtMissing" x="166" y="0" width="28" height="5.5" size="8.5" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">[d.Missing]</text>
  </band>
  <band type="page-footer" height="5">
    <text name="txtPage" x="0" y="0" width="97" height="5" size="8" color="#1f3a68" valign="bottom">第 [Page] 页，共 [Pages] 页</text>
    <text name="txtPrintedAt" x="97" y="0" width="97" height="5" size="8" color="#1f3a68" align="right" valign="bottom">打印时间：[s.PrintedAt]</text>
  </band>
  <band type="report-footer" height="33">
    <text name="txtCount" x="0" y="0" width="94" height="6" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">共 [s.Count] 张</text>
    <text name="txtSumCharge" x="94" y="0" width="24" height="6" bold="true" align="right" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[s.Charge]</text>
    <text name="txtSumDeposit" x="118" y="0" width="24" height="6" bold="true" align="right" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[s.Deposit]</text>
    <text name="txtSumTotal" x="142" y="0" width="24" height="6" bold="true" align="right" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[s.Total]</text>
    <text name="txtGapCount" x="166" y="0" width="28" height="6" size="8.5" color="#c00000" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68">缺号 [s.GapCount] 段</text>
    <text name="txtGaps" x="0" y="8" width="194" height="10" size="8.5" color="#c00000" wrap="true" shrink="true">缺号：[s.Gaps]</text>
    <text name="txtHandedOver" x="0" y="24" width="90" height="6" color="#1f3a68" valign="bottom">交班人签字：</text>
    <text name="txtTakenOver" x="104" y="24" width="90" height="6" color="#1f3a68" valign="bottom">接班人签字：</text>
    <line name="lnHandedOver" x="20" y="30" width="60" height="0" line-color="#1f3a68"/>
    <line name="lnTakenOver" x="124" y="30" width="60" height="0" line-color="#1f3a68"/>
  </band>
</report>
