<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page width="210" height="297" orientation="portrait" margin-left="12" margin-top="15" margin-right="12" margin-bottom="12" offset-x="0" offset-y="0"/>
  <band type="page-header" height="102">
    <picture name="PicLogo1" x="0" y="0" width="46" height="26"/>
    <picture name="picQRCode1" x="150" y="0" width="26" height="26"/>
    <text name="txtTitle1" x="48" y="4.94" width="100" height="13.12" font="Noto Serif CJK SC" size="24" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true">[s.ReceiptTitle]</text>
    <line name="lnTitleA1" x="68" y="18.36" width="60" height="0" line-width="0.45" line-color="#1f3a68"/>
    <line name="lnTitleB1" x="68" y="18.96" width="60" height="0" line-color="#1f3a68"/>
    <text name="txtDate1" x="48" y="27.12" width="50" height="6.88" size="10" color="#1f3a68" valign="bottom">开票日期：[d.mReceiptDate:yyyy-MM-dd]</text>
    <text name="txtReceiptNO1" x="98" y="27.12" width="50" height="6.88" size="13" bold="true" color="#c00000" align="right" valign="bottom">No. [d.mReceiptNO]</text>
    <text name="lblRoomNo1" x="0" y="39" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房号</text>
    <text name="txtRoomNo1" x="19" y="39" width="25" height="12" size="11" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mRoomNo]</text>
    <text name="lblPrice1" x="44" y="39" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房价</text>
    <text name="txtPrice1" x="63" y="39" width="25" height="12" size="11" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mPrice:0.00] 元/晚</text>
    <text name="lblDays1" x="88" y="39" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">天数</text>
    <text name="txtDays1" x="107" y="39" width="25" height="12" size="11" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mDays:0.##] 晚</text>
    <text name="lblCharge1" x="132" y="39" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房费</text>
    <text name="txtCharge1" x="151" y="39" width="25" height="12" size="11" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mCharge:0.00] 元</text>
    <text name="lblCheckIn1" x="0" y="51" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">入住时间</text>
    <text name="txtCheckIn1" x="19" y="51" width="69" height="12" size="11" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mCheckIn:yyyy-MM-dd HH:mm]</text>
    <text name="lblCheckOut1" x="88" y="51" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">退房时间</text>
    <text name="txtCheckOut1" x="107" y="51" width="69" height="12" size="11" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mCheckOut:yyyy-MM-dd HH:mm]</text>
    <text name="lblDeposit1" x="0" y="63" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金</text>
    <text name="txtDeposit1" x="19" y="63" width="25" height="12" size="11" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mDeposit:0.00]</text>
    <text name="lblDepositBig1" x="44" y="63" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金大写</text>
    <text name="txtDepositBig1" x="63" y="63" width="50" height="12" font="Noto Serif CJK SC" size="11" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mDepositBig]</text>
    <text name="lblTotal1" x="0" y="75" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计</text>
    <text name="txtTotal1" x="19" y="75" width="25" height="12" size="11" bold="true" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">¥[d.mTotal:0.00]</text>
    <text name="lblTotalBig1" x="44" y="75" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计大写</text>
    <text name="txtTotalBig1" x="63" y="75" width="50" height="12" font="Noto Serif CJK SC" size="11" bold="true" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mTotalBig]</text>
    <text name="lblPlace91" x="113" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig91" x="113" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig9]</text>
    <text name="lblPlace81" x="120" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig81" x="120" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig8]</text>
    <text name="lblPlace71" x="127" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">万</text>
    <text name="txtTotalBig71" x="127" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig7]</text>
    <text name="lblPlace61" x="134" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">仟</text>
    <text name="txtTotalBig61" x="134" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig6]</text>
    <text name="lblPlace51" x="141" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig51" x="141" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig5]</text>
    <text name="lblPlace41" x="148" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig41" x="148" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig4]</text>
    <text name="lblPlace31" x="155" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">元</text>
    <text name="txtTotalBig31" x="155" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig3]</text>
    <text name="lblPlace21" x="162" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">角</text>
    <text name="txtTotalBig21" x="162" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig2]</text>
    <text name="lblPlace11" x="169" y="63" width="7" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">分</text>
    <text name="txtTotalBig11" x="169" y="75" width="7" height="12" font="Noto Serif CJK SC" size="11" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig1]</text>
    <rectangle name="rcMoney1" x="0" y="39" width="176" height="48" line-width="0.5" line-color="#1f3a68"/>
    <text name="lblGuestIndex" x="0" y="92" width="8" height="10" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">序号</text>
    <text name="lblGuestName" x="8" y="92" width="16.5" height="10" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">客人姓名</text>
    <text name="lblGuestPhone" x="24.5" y="92" width="24.5" height="10" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">联系电话</text>
    <text name="lblGuestIDCard" x="49" y="92" width="38" height="10" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">身份证号</text>
    <text name="lblGuestPlateNo" x="87" y="92" width="19.5" height="10" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">车牌号码</text>
    <text name="lblGuestAddress" x="106.5" y="92" width="59" height="10" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">常住地址</text>
    <text name="lblGuestVIP" x="165.5" y="92" width="10.5" height="10" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">VIP</text>
    <text name="mmLian1" x="178" y="39" width="8" height="53" size="11" bold="true" color="#1f3a68" align="center" valign="middle" vertical="true"/>
  </band>
  <band type="detail" height="13">
    <text name="txtGuestIndex" x="0" y="0" width="8" height="13" size="10" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.dIndex]</text>
    <text name="txtGuestName" x="8" y="0" width="16.5" height="13" size="10" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.dName]</text>
    <text name="txtGuestPhone" x="24.5" y="0" width="24.5" height="13" size="10" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.dPhone]</text>
    <text name="txtGuestIDCard" x="49" y="0" width="38" height="13" size="10" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.dIDCard]</text>
    <text name="txtGuestPlateNo" x="87" y="0" width="19.5" height="13" size="10" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.dPlateNo]</text>
    <text name="txtGuestAddress" x="106.5" y="0" width="59" height="13" size="10" valign="middle" wrap="true" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.dAddress]</text>
    <text name="txtGuestVIP" x="165.5" y="0" width="10.5" height="13" size="10" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.dVIP]</text>
  </band>
  <band type="page-footer" height="5.7">
    <text name="txtPage" x="136" y="0" width="40" height="5.7" color="#4d4d4d" align="right" valign="bottom">第 [Page] 页 / 共 [Pages] 页</text>
  </band>
  <band type="report-footer" height="41.69">
    <text name="lblRemark" x="0" y="0" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">备注</text>
    <text name="txtRemark" x="19" y="0" width="113" height="12" size="11" valign="middle" wrap="true" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mRemark]</text>
    <text name="lblPayee" x="132" y="0" width="19" height="12" size="10.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">收款人</text>
    <text name="txtPayee" x="151" y="0" width="25" height="12" size="11" align="center" valign="middle" shrink="true" padding="1.5" borders="all" line-color="#1f3a68">[d.mPayee]</text>
    <text name="txtGuestSign" x="0" y="22.07" width="20.74" height="5.93" size="10.5" color="#1f3a68" valign="bottom">客人签字：</text>
    <line name="lnGuestSign" x="20.74" y="28" width="59.26" height="0" line-color="#1f3a68"/>
    <text name="txtPayeeSign" x="88" y="22.07" width="31.86" height="5.93" size="10.5" color="#1f3a68" valign="bottom">收款人（盖章）：</text>
    <line name="lnPayeeSign" x="119.86" y="28" width="56.14" height="0" line-color="#1f3a68"/>
    <text name="txtBottomRemark" x="0" y="31" width="176" height="10.69" size="9.5" color="#4d4d4d" wrap="true" shrink="true">[s.BottomRemark]</text>
  </band>
</report>
